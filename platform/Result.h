// The outcome of a reader or an operation that can fail: ok, or the error text and where it
// went wrong. Readers return it instead of throwing across module borders; the error becomes a
// message once, at the user interface. What else an operation gives back (the records read,
// counts) travels beside it, in a small struct that holds a Result or as return values.
//
// Type names: every class and struct of the program carries the C prefix (interfaces I), nested
// ones too; Result alone goes without, as the one vocabulary type that every layer shares.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

struct Result {
    bool m_ok = true;
    std::string m_error;    // why it failed; empty on success
    std::size_t m_where = 0;  // where it failed, as the operation's contract says (a byte offset, a line); 0 when unknown

    explicit operator bool() const { return m_ok; }
    static Result Success() { return {}; }
    static Result Failure(std::string error, std::size_t where = 0) { return {false, std::move(error), where}; }
};
