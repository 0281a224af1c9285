#pragma once
// Base of the exceptions that carry a message for the user.

#include <QString>
#include <exception>
#include <string>

class CException : public std::exception {
public:
    ~CException() override = default;
    // The text shown to the user.
    virtual QString message() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};
