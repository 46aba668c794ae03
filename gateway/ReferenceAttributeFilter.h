// Keeps SOAP-encoding references out of received messages. The service is document/literal and
// uses no multi-reference values, but the toolkit still honours `id`, `href` and `ref` attributes
// (and their SOAP-encoding forms such as `enc:id`) on input, and its reference table copies an
// id onto itself when one repeats (undefined behaviour). The filter renames every such attribute
// on its way in, so that it is one more unknown attribute and never reaches that table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A streaming pass over one received HTTP message (head, then XML): bytes go through unchanged
// except the last letter of each attribute name whose local part (after the first ':') is `id`,
// `href` or `ref`, which is made upper-case (`iD`, `hreF`, `reF`). Start tags are told from
// text, attribute values, comments, CDATA sections, processing instructions and declarations as
// an XML reader tells them. The bytes of an attribute name that a chunk ends in are kept back
// until the name ends in a later chunk.
class CReferenceAttributeFilter {
public:
    // Starts over with a new message (its HTTP head first).
    void Reset();
    // Appends to out the filtered form of the bytes that can be passed on now; never fails.
    void Take(std::string_view in, std::string& out);

private:
    enum class State {
        HeadLineStart, // at the start of a line of the HTTP head
        HeadLine,      // inside a line of the HTTP head
        Text,          // character data
        Open,          // after "<"
        Bang,          // after "<!"
        BangDash,      // after "<!-"
        Comment,       // inside "<!-- ... -->"
        CData,         // inside "<![ ... ]]>"
        Declaration,   // inside "<!DOCTYPE ... >" and the like
        Instruction,   // inside "<? ... ?>"
        EndTag,        // inside "</ ... >"
        TagName,       // the name of a start tag
        InTag,         // between the attributes of a start tag
        AttributeName, // an attribute's name (its bytes held in m_strName)
        AfterName,     // blanks after an attribute's name
        BeforeValue,   // after "="
        Quoted,        // a quoted attribute value
        Unquoted,      // an unquoted attribute value
    };
    void Step(char c, std::string& out);
    void EndName(std::string& out);
    void InTagByte(char c, std::string& out);

    State m_state = State::HeadLineStart;
    std::string m_strName;   // the attribute name being read, not yet passed on
    bool m_bLongName = false; // the name outgrew the names looked for and was passed on
    char m_quote = '"';
    int m_nRun = 0;           // "-" or "]" seen in a row (comment and CDATA ends)
};

struct soap;

// Installs the filter as the context's receive filter (ffilterrecv), with its state in a plugin
// of the context; calling it again keeps the one installed. Cannot fail (without memory for the
// state no filter is installed). ResetReferenceAttributeFilter starts the next message afresh
// on a context that receives more than one.
void InstallReferenceAttributeFilter(soap* ctx);
void ResetReferenceAttributeFilter(soap* ctx);
