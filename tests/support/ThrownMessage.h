// Test helper: what a call throws.
#pragma once

#include <exception>
#include <functional>
#include <string>

// The message of what the call throws, empty when it throws nothing.
inline std::string ThrownMessage(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}
