#include <iostream>

#include "cli/render_app.h"

int main(int argc, char** argv) {
  return lwhirl::cli::RunRender(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
