#include <iostream>

#include "cli/render_app.h"
#include "whirllib/linked_resources.h"

int main(int argc, char** argv) {
  lwhirl::whirllib::OpenLinkedResources();
  return lwhirl::cli::RunRender(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
