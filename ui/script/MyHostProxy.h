// The object that scripts see as their global object "window": the functions of the gateway's
// script language, as far as a syntax check needs them. Nothing here acts on the machine or the
// gateway: tag, Modbus and database functions answer neutral values, LaunchApp, SendKey(s) and
// CreateObject do nothing, Sleep does not wait. setTimeout and setInterval queue their code,
// and each queued piece runs once after the top level, so a check also runs the timer function
// a script sets up.
#pragma once

#include "ui/script/ActiveScriptHost.h"

#include <cstddef>
#include <set>
#include <string>

class CMyHostProxy : public CActiveScriptHost {
public:
    // The names of the object model's functions, in their dispatch order (1 to 20).
    static const char* const kFunctionNames[20];
    // At most this many queued pieces run after one top level; later ones are dropped.
    static constexpr std::size_t kMaxQueued = 256;

    // Queues a code string for after the top level; false when the same text is already queued
    // or ran in this run, or the queue is full.
    bool QueueCode(const std::string& code);
    // Queues the function on the stack top (and pops it); false when the same function object
    // is already queued or the queue is full.
    bool QueueFunction();

protected:
    void RegisterObjectModel(duk_context* ctx) override;
    void RunQueued() override;

private:
    bool QueueFull() const;

    std::set<std::string> m_queuedTexts;
    std::size_t m_queued = 0;
};

// The syntax check of a script: a fresh engine for every check (no definition of an earlier
// check hides an error), the text run with its queued timer code, every error reported. An
// empty text passes without an engine. When no engine can be created the check fails with a
// message (IDS_SCRIPT_ENGINE_UNAVAILABLE) instead of passing.
bool CheckScriptSyntax(CMyHostProxy& host, const std::string& text,
                       const std::string& programId = "JavaScript");
