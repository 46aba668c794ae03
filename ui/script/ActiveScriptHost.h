// The script host: runs JavaScript text in an engine of its own (Duktape) whose global object is
// the named item "window", and reports the first compile or run-time error of a run as
// "<description>:Line:<n>" followed by the line's text. The script editor's syntax check uses it.
#pragma once

#include <chrono>
#include <map>
#include <string>

struct duk_hthread;
using duk_context = duk_hthread;

class CActiveScriptHost {
public:
    CActiveScriptHost();
    virtual ~CActiveScriptHost();
    CActiveScriptHost(const CActiveScriptHost&) = delete;
    CActiveScriptHost& operator=(const CActiveScriptHost&) = delete;

    // Releases any engine and creates a fresh one with an empty global context ("window" is the
    // global object, the object model registered on it). The program identifiers "JavaScript"
    // and "JScript" (any case) name the engine; any other identifier, or an engine that cannot
    // be created, gives false and leaves the host without engine.
    bool CreateEngine(const std::string& programId);
    // Frees the engine and everything the scripts defined in it; harmless without one.
    void ReleaseEngine();
    bool HasEngine() const { return m_ctx != nullptr; }

    // Sets the success flag, compiles the text and runs its top level, then whatever the object
    // model queued for after it (see RunQueued). Without engine: false, flag left true. An error
    // is reported (ReportError) and clears the flag; the result is false then too.
    bool RunScript(const std::string& text);
    // The outcome of the last run: false once any error was reported during it.
    bool Succeeded() const { return m_success; }

    // How long one piece of code (the top level, or one queued piece) may run before it is
    // ended with an "execution timeout" error on the line where it stopped. Default 2 s.
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // The error report's text: "%s:Line:%d\n%s", or "%s:Line:%d" when the line text is empty.
    static std::string FormatError(const std::string& description, int line, const std::string& lineText);

    // Engine call-back (C linkage shim): true once the running piece of code is over its time.
    bool TimedOut() const;

protected:
    // Adds the object model to the fresh global object on the stack top (CMyHostProxy: the 20
    // functions of the gateway's script language). Nothing by default.
    virtual void RegisterObjectModel(duk_context* ctx);
    // Runs what the top level queued (timer code); nothing by default.
    virtual void RunQueued() {}
    // Shows the error report; the default shows a message box with the stop icon through the
    // model's user interface.
    virtual void ReportError(const std::string& message);

    // Compiles and runs one piece of code under the name (errors name their source by it) with
    // its own time budget; reports an error and clears the flag on failure.
    bool RunPiece(const std::string& code, const std::string& sourceName);
    // Calls the function on the stack top once, with no arguments, under a time budget of its
    // own; pops it. Reports an error and clears the flag on failure.
    bool CallPiece();
    duk_context* Context() const { return m_ctx; }

private:
    void ReportTopError(const std::string& sourceName);
    std::string SourceText(const std::string& sourceName) const;

    duk_context* m_ctx = nullptr;
    bool m_success = false;
    std::chrono::milliseconds m_timeLimit{2000};
    std::chrono::steady_clock::time_point m_deadline{};
    // Every piece of code run in this engine by its source name, for the line text of an error.
    std::map<std::string, std::string> m_sources;
};
