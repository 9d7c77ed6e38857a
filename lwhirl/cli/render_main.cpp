/*
 * Opens the program's resources, then hands the arguments after the program name to RunRender.
 */
#include <iostream>

#include "cli/render_app.h"
#include "app/program_resources.h"

int main(int argc, char** argv) {
  lwhirl::OpenProgramResources();
  return lwhirl::cli::RunRender(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
