// FatalError: a programming error, never a condition caused by input.
#pragma once

#include <stdexcept>
#include <string>

namespace zantibrel {

// A programming error, such as one of our own fixed patterns failing to
// compile. Never a runtime condition caused by input: the module entry turns
// it into its panic exception.
class FatalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace zantibrel
