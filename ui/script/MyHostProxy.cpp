#include "ui/script/MyHostProxy.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"

#include <duktape.h>

#include <ctime>

namespace {

// Keys in Duktape's global stash, which script code cannot reach, so a script can neither read nor
// replace these entries.
constexpr const char* kHostKey = "velmoraHost";
constexpr const char* kQueueKey = "velmoraQueue";

CMyHostProxy* HostOf(duk_context* ctx)
{
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kHostKey);
    auto* host = static_cast<CMyHostProxy*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    return host;
}

// For Duktape a return of 0 means no result, so the script gets undefined; 1 means the value on
// the stack top is the result.
duk_ret_t ReturnNothing(duk_context*) { return 0; }

duk_ret_t ReturnNull(duk_context* ctx)
{
    duk_push_null(ctx);
    return 1;
}

duk_ret_t ReturnFalse(duk_context* ctx)
{
    duk_push_false(ctx);
    return 1;
}

duk_ret_t ReturnZero(duk_context* ctx)
{
    duk_push_int(ctx, 0);
    return 1;
}

duk_ret_t ReturnEmptyText(duk_context* ctx)
{
    duk_push_string(ctx, "");
    return 1;
}

duk_ret_t PushLocalTime(duk_context* ctx, const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    duk_push_string(ctx, text);
    return 1;
}

duk_ret_t GetDayStr(duk_context* ctx) { return PushLocalTime(ctx, "%Y-%m-%d"); }
duk_ret_t GetTimeStr(duk_context* ctx) { return PushLocalTime(ctx, "%H:%M:%S"); }

// setTimeout / setInterval: the code (a text or a function) is queued to run once after the
// top level; the delay is of no account for a check. Returns the timer id 1.
duk_ret_t QueueTimer(duk_context* ctx)
{
    if (CMyHostProxy* host = HostOf(ctx); host != nullptr && duk_get_top(ctx) > 0) {
        if (duk_is_function(ctx, 0)) {
            // QueueFunction pops what it is given, so it gets a copy and the argument stays in
            // place.
            duk_dup(ctx, 0);
            host->QueueFunction();
        } else {
            host->QueueCode(duk_safe_to_string(ctx, 0));
        }
    }
    duk_push_int(ctx, 1);
    return 1;
}

struct CFunction {
    const char* name;
    duk_c_function fn;
};

// In dispatch order.
constexpr CFunction kFunctions[20] = {
    {"CreateObject", ReturnNull},
    {"LaunchApp", ReturnFalse},
    {"Sleep", ReturnNothing},
    {"FindWindow", ReturnNull},
    {"SendKey", ReturnNothing},
    {"SendKeys", ReturnNothing},
    {"OutputDebugString", ReturnNothing},
    {"alert", ReturnNothing},
    {"setTimeout", QueueTimer},
    {"setInterval", QueueTimer},
    {"clearInterval", ReturnNothing},
    {"clearTimeout", ReturnNothing},
    {"ReadFromTag", ReturnEmptyText},
    {"WriteToTag", ReturnNothing},
    {"SaveToDB", ReturnNothing},
    {"GetDayStr", GetDayStr},
    {"GetTimeStr", GetTimeStr},
    {"GetTagQuality", ReturnZero},
    {"GetModbusValue", ReturnNull},
    {"SetModbusValue", ReturnNothing},
};

} // namespace

// Repeats the names of kFunctions in the same order. Nothing ties the two tables together, so a
// change to one has to be made in the other.
const char* const CMyHostProxy::kFunctionNames[20] = {
    "CreateObject", "LaunchApp", "Sleep", "FindWindow", "SendKey", "SendKeys", "OutputDebugString",
    "alert", "setTimeout", "setInterval", "clearInterval", "clearTimeout", "ReadFromTag", "WriteToTag",
    "SaveToDB", "GetDayStr", "GetTimeStr", "GetTagQuality", "GetModbusValue", "SetModbusValue",
};

void CMyHostProxy::RegisterObjectModel(duk_context* ctx)
{
    // [ ... global ]
    for (const CFunction& f : kFunctions) {
        // With DUK_VARARGS the stack holds just the arguments passed, which lets QueueTimer detect
        // a call without arguments through duk_get_top.
        duk_push_c_function(ctx, f.fn, DUK_VARARGS);
        duk_put_prop_string(ctx, -2, f.name);
    }
    duk_push_global_stash(ctx);
    duk_push_pointer(ctx, this);
    duk_put_prop_string(ctx, -2, kHostKey);
    duk_push_array(ctx);
    duk_put_prop_string(ctx, -2, kQueueKey);
    duk_pop(ctx);
    m_queuedTexts.clear();
    m_queued = 0;
}

bool CMyHostProxy::QueueFull() const
{
    return m_queued >= kMaxQueued;
}

bool CMyHostProxy::QueueCode(const std::string& code)
{
    duk_context* ctx = Context();
    // The insert comes last because it has a side effect: a text refused by a full queue must not
    // be remembered as queued. Texts stay in the set until RunQueued ends, so code that queues its
    // own text again does not loop.
    if (ctx == nullptr || QueueFull() || !m_queuedTexts.insert(code).second)
        return false;
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kQueueKey);
    duk_push_lstring(ctx, code.data(), code.size());
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(m_queued++));
    duk_pop_2(ctx);
    return true;
}

bool CMyHostProxy::QueueFunction()
{
    duk_context* ctx = Context();
    if (ctx == nullptr)
        return false;
    // [ ... fn ]
    bool queued = false;
    if (!QueueFull()) {
        duk_push_global_stash(ctx);
        duk_get_prop_string(ctx, -1, kQueueKey);  // [ ... fn stash queue ]
        bool known = false;
        for (std::size_t i = 0; i < m_queued && !known; ++i) {
            duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
            // The stack is now fn, stash, queue, entry, so the function is at -4; after the pop it
            // is at -3, where the copy below takes it. Entries that already ran are compared too,
            // so a function that queues itself again runs once.
            known = duk_strict_equals(ctx, -1, -4) != 0;
            duk_pop(ctx);
        }
        if (!known) {
            duk_dup(ctx, -3);
            duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(m_queued++));
            queued = true;
        }
        duk_pop_2(ctx);
    }
    duk_pop(ctx);
    return queued;
}

void CMyHostProxy::RunQueued()
{
    duk_context* ctx = Context();
    if (ctx == nullptr)
        return;
    // Pieces queued while queued code runs join the end of the queue (each text once).
    for (std::size_t i = 0; i < m_queued; ++i) {
        duk_push_global_stash(ctx);
        duk_get_prop_string(ctx, -1, kQueueKey);
        // The piece is fetched by index on each pass, and m_queued is read afresh, so later
        // additions are reached. Since the count does not shrink during the loop, kMaxQueued
        // limits the whole run, not just the pieces waiting.
        duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));  // [ ... stash queue piece ]
        duk_remove(ctx, -2);
        duk_remove(ctx, -2);
        if (duk_is_function(ctx, -1)) {
            CallPiece();
        } else {
            // Copied before the pop, because the engine owns the text and may free it once the
            // value is off the stack.
            const std::string code = duk_safe_to_string(ctx, -1);
            duk_pop(ctx);
            RunPiece(code, "timer code " + std::to_string(i + 1));
        }
    }
    // A fresh array releases the old pieces and matches the count of 0 set below.
    duk_push_global_stash(ctx);
    duk_push_array(ctx);
    duk_put_prop_string(ctx, -2, kQueueKey);
    duk_pop(ctx);
    m_queuedTexts.clear();
    m_queued = 0;
}

bool CheckScriptSyntax(CMyHostProxy& host, const std::string& text, const std::string& programId)
{
    if (text.empty())
        return true;
    if (!host.CreateEngine(programId)) {
        UserInterface().ShowMessage(LoadResString(IDS_SCRIPT_ENGINE_UNAVAILABLE), UiIcon::Error);
        return false;
    }
    host.RunScript(text);
    // Read before the engine is released, so the answer belongs to this run.
    const bool passed = host.Succeeded();
    host.ReleaseEngine();
    return passed;
}
