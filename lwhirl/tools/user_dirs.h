#pragma once
#include <string>

namespace lwhirl {

// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigFolder();
// The user's documents folder as the XDG user folders name it, else ~/Documents when it
// exists, else the home folder; empty when not even a home folder is known.
std::string DocumentsFolder();
// The user's pictures folder as the XDG user folders name it, else ~/Pictures when it exists;
// empty when there is none.
std::string PicturesFolder();

}  // namespace lwhirl
