#include "test_names.h"

#include <cctype>

std::string testCaseName(std::string label)
{
    for (char& c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return label;
}
