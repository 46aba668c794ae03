/*
 * Runs script text in a Duktape heap that the host owns and turns a failure into a report quoting
 * the source line. CreateEngine must succeed first; RunScript then passes the text to RunPiece and
 * lets RunQueued follow. RunPiece and CallPiece set m_deadline around their engine calls, and the
 * engine asks about it through velmora_script_timed_out. When a call fails, ReportTopError reads
 * the error on the stack top and finds its line in m_sources.
 */
#include "ui/script/ActiveScriptHost.h"

#include "platform/TextUtil.h"
#include "model/UserInterface.h"

#include <duktape.h>

#include <cstdio>
#include <cstdlib>

// The udata is the host pointer given to duk_create_heap, so the host must stay at its address
// while the heap lives.
extern "C" duk_bool_t velmora_script_timed_out(void* udata)
{
    const auto* host = static_cast<const CActiveScriptHost*>(udata);
    return host != nullptr && host->TimedOut() ? 1 : 0;
}

namespace {

constexpr const char* kTopLevelName = "script";

// Errors outside a protected call end the program: the host makes every call protected, so this
// is reached only through a fault of the engine itself.
void FatalEngineError(void* /*udata*/, const char* msg)
{
    std::fprintf(stderr, "Velmora: script engine failure: %s\n", msg != nullptr ? msg : "");
    std::abort();
}

std::string LineOfText(const std::string& text, int line)
{
    if (line < 1)
        return {};
    std::size_t begin = 0;
    for (int i = 1; i < line; ++i) {
        begin = text.find('\n', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    std::size_t end = text.find('\n', begin);
    std::string result = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (!result.empty() && result.back() == '\r')
        result.pop_back();
    return result;
}

// The engine's syntax messages end with " (line N)", which the report says on its own.
std::string WithoutLineSuffix(std::string text)
{
    const std::size_t open = text.rfind(" (line ");
    if (open != std::string::npos && !text.empty() && text.back() == ')')
        text.erase(open);
    return text;
}

} // namespace

CActiveScriptHost::CActiveScriptHost() = default;

CActiveScriptHost::~CActiveScriptHost()
{
    ReleaseEngine();
}

bool CActiveScriptHost::CreateEngine(const std::string& programId)
{
    // Done before the identifier is checked, so a refused identifier also leaves no earlier engine
    // behind.
    ReleaseEngine();
    if (!EqualsNoCase(programId, "JavaScript") && !EqualsNoCase(programId, "JScript"))
        return false;
    m_ctx = duk_create_heap(nullptr, nullptr, nullptr, this, FatalEngineError);
    if (m_ctx == nullptr)
        return false;
    duk_push_global_object(m_ctx);
    // The put consumes the copy, which leaves the global object on top for RegisterObjectModel; an
    // override must leave the stack as it found it.
    duk_dup_top(m_ctx);
    duk_put_prop_string(m_ctx, -2, "window");
    RegisterObjectModel(m_ctx);
    duk_pop(m_ctx);
    return true;
}

void CActiveScriptHost::ReleaseEngine()
{
    if (m_ctx != nullptr)
        duk_destroy_heap(m_ctx);
    m_ctx = nullptr;
    m_sources.clear();
}

void CActiveScriptHost::RegisterObjectModel(duk_context* /*ctx*/) {}

bool CActiveScriptHost::RunScript(const std::string& text)
{
    m_success = true;
    if (m_ctx == nullptr)
        return false;
    const bool ran = RunPiece(text, kTopLevelName);
    // Runs even after the top level failed; an error in queued code clears m_success and so makes
    // the result false too.
    RunQueued();
    return ran && m_success;
}

bool CActiveScriptHost::TimedOut() const
{
    // The default time point means that no piece is running, so nothing can time out.
    return m_deadline != std::chrono::steady_clock::time_point{} &&
           std::chrono::steady_clock::now() > m_deadline;
}

bool CActiveScriptHost::RunPiece(const std::string& code, const std::string& sourceName)
{
    if (m_ctx == nullptr)
        return false;
    m_sources[sourceName] = code;
    duk_push_string(m_ctx, sourceName.c_str());
    m_deadline = std::chrono::steady_clock::now() + m_timeLimit;
    // Compiling replaces the name on the stack with a function or an error, and the call replaces
    // the function with a result or an error. One value is left either way, which the single pop
    // below removes.
    bool ok = duk_pcompile_lstring_filename(m_ctx, 0, code.data(), code.size()) == 0;
    if (ok)
        ok = duk_pcall(m_ctx, 0) == DUK_EXEC_SUCCESS;
    m_deadline = {};
    if (!ok)
        ReportTopError(sourceName);
    duk_pop(m_ctx);
    return ok;
}

bool CActiveScriptHost::CallPiece()
{
    if (m_ctx == nullptr)
        return false;
    m_deadline = std::chrono::steady_clock::now() + m_timeLimit;
    const bool ok = duk_pcall(m_ctx, 0) == DUK_EXEC_SUCCESS;
    m_deadline = {};
    if (!ok)
        ReportTopError(kTopLevelName);
    duk_pop(m_ctx);
    return ok;
}

std::string CActiveScriptHost::SourceText(const std::string& sourceName) const
{
    auto it = m_sources.find(sourceName);
    return it != m_sources.end() ? it->second : std::string();
}

void CActiveScriptHost::ReportTopError(const std::string& sourceName)
{
    std::string description, source = sourceName;
    int line = 0;
    // A thrown plain value has no line: throw "stop" is reported as "stop:Line:0" without a source
    // line.
    if (duk_is_error(m_ctx, -1)) {
        if (duk_get_prop_string(m_ctx, -1, "lineNumber"))
            line = duk_to_int(m_ctx, -1);
        duk_pop(m_ctx);
        if (duk_get_prop_string(m_ctx, -1, "fileName") && duk_is_string(m_ctx, -1))
            source = duk_get_string(m_ctx, -1);
        duk_pop(m_ctx);
    }
    // The conversion to text overwrites its stack slot, so it works on a copy and the caller's pop
    // still finds the error.
    duk_dup_top(m_ctx);
    description = WithoutLineSuffix(duk_safe_to_string(m_ctx, -1));
    duk_pop(m_ctx);
    m_success = false;
    ReportError(FormatError(description, line, LineOfText(SourceText(source), line)));
}

std::string CActiveScriptHost::FormatError(const std::string& description, int line, const std::string& lineText)
{
    std::string text = description + ":Line:" + std::to_string(line);
    if (!lineText.empty())
        text += "\n" + lineText;
    return text;
}

void CActiveScriptHost::ReportError(const std::string& message)
{
    UserInterface().ShowMessage(message, UiIcon::Error);
}
