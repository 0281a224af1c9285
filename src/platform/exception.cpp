#include "exception.h"

const char* CException::what() const noexcept
{
    try {
        m_what = message().toStdString();
    } catch (...) {
        return "exception";
    }
    return m_what.c_str();
}
