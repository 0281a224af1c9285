#pragma once
// GoogleTest allows only letters, digits and underscores in parameterised
// test names; file names and labels become such names here.

#include <string>

std::string testCaseName(std::string label);
