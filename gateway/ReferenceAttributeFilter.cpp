#include "gateway/ReferenceAttributeFilter.h"

#include "gateway/SoapPluginState.h"

#include <algorithm>
#include <cstring>

namespace {

// Longer names cannot be one of those looked for, prefix included, and pass at once.
constexpr std::size_t kLongestHeldName = 64;

// As the toolkit reads markup: every byte up to the blank ends a name.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool IsReference(std::string_view name)
{
    const std::size_t colon = name.find(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    return local == "id" || local == "href" || local == "ref";
}

} // namespace

void CReferenceAttributeFilter::Reset()
{
    *this = CReferenceAttributeFilter();
}

void CReferenceAttributeFilter::Take(std::string_view in, std::string& out)
{
    out.reserve(out.size() + in.size() + m_strName.size());
    for (const char c : in)
        Step(c, out);
}

void CReferenceAttributeFilter::EndName(std::string& out)
{
    if (!m_bLongName && IsReference(m_strName))
        m_strName.back() = static_cast<char>(m_strName.back() - 'a' + 'A');
    out += m_strName;
    m_strName.clear();
    m_bLongName = false;
}

// A byte between attributes (or right after a name or a value).
void CReferenceAttributeFilter::InTagByte(char c, std::string& out)
{
    if (c == '>') {
        m_state = State::Text;
    } else if (c == '/' || IsBlank(c)) {
        m_state = State::InTag;
    } else if (c == '=') {
        m_state = State::BeforeValue;
    } else {
        m_state = State::AttributeName;
        m_strName.assign(1, c);
        return;
    }
    out += c;
}

void CReferenceAttributeFilter::Step(char c, std::string& out)
{
    switch (m_state) {
    case State::HeadLineStart:
        if (c == '\n') {
            m_state = State::Text; // the empty line: the body follows
        } else if (c != '\r') {
            m_state = State::HeadLine;
        }
        break;
    case State::HeadLine:
        if (c == '\n')
            m_state = State::HeadLineStart;
        break;
    case State::Text:
        if (c == '<')
            m_state = State::Open;
        break;
    case State::Open:
        if (c == '!')
            m_state = State::Bang;
        else if (c == '?')
            m_state = State::Instruction;
        else if (c == '/')
            m_state = State::EndTag;
        else if (c == '>')
            m_state = State::Text;
        else if (!IsBlank(c))
            m_state = State::TagName;
        break;
    case State::Bang:
        m_nRun = 0;
        m_state = c == '-' ? State::BangDash : c == '[' ? State::CData : c == '>' ? State::Text : State::Declaration;
        break;
    case State::BangDash:
        m_state = c == '-' ? State::Comment : c == '>' ? State::Text : State::Declaration;
        break;
    case State::Comment:
        if (c == '>' && m_nRun >= 2)
            m_state = State::Text;
        m_nRun = c == '-' ? m_nRun + 1 : 0;
        break;
    case State::CData:
        if (c == '>' && m_nRun >= 2)
            m_state = State::Text;
        m_nRun = c == ']' ? m_nRun + 1 : 0;
        break;
    case State::Declaration:
    case State::EndTag:
        if (c == '>')
            m_state = State::Text;
        break;
    case State::Instruction:
        if (c == '>' && m_nRun >= 1)
            m_state = State::Text;
        m_nRun = c == '?' ? 1 : 0;
        break;
    case State::TagName:
        if (c == '>')
            m_state = State::Text;
        else if (c == '/' || IsBlank(c))
            m_state = State::InTag;
        break;
    case State::InTag:
        InTagByte(c, out);
        return;
    case State::AttributeName:
        if (c == '=' || c == '>' || c == '/' || IsBlank(c)) {
            EndName(out);
            if (c == '=')
                m_state = State::BeforeValue;
            else if (c == '>')
                m_state = State::Text;
            else if (c == '/')
                m_state = State::InTag;
            else
                m_state = State::AfterName;
            break;
        }
        if (m_bLongName)
            break;
        m_strName += c;
        if (m_strName.size() > kLongestHeldName) {
            out += m_strName;
            m_strName.clear();
            m_bLongName = true;
        }
        return;
    case State::AfterName:
        if (!IsBlank(c)) {
            InTagByte(c, out);
            return;
        }
        break;
    case State::BeforeValue:
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_state = State::Quoted;
        } else if (c == '>') {
            m_state = State::Text;
        } else if (!IsBlank(c)) {
            m_state = State::Unquoted;
        }
        break;
    case State::Quoted:
        if (c == m_quote)
            m_state = State::InTag;
        break;
    case State::Unquoted:
        if (c == '>')
            m_state = State::Text;
        else if (c == '/' || IsBlank(c))
            m_state = State::InTag;
        break;
    }
    out += c;
}

namespace {

constexpr char kPluginId[] = "velmora-reference-filter";

struct CFilterState {
    CReferenceAttributeFilter m_filter;
    std::string m_strReady; // filtered bytes that did not fit into the toolkit's buffer yet
};

// The toolkit calls the filter with the bytes just received (len of them at buf, room for max),
// and with none to collect what is still waiting; it passes on the len bytes left at buf. An
// attribute name that the message ends in is dropped with the end: the message is cut short.
int FilterReceived(soap* ctx, char* buf, size_t* len, size_t max)
{
    auto* state = FindSoapPluginState<CFilterState>(ctx, kPluginId);
    if (!state)
        return SOAP_OK;
    state->m_filter.Take(std::string_view(buf, *len), state->m_strReady);
    const std::size_t n = std::min(max, state->m_strReady.size());
    std::memcpy(buf, state->m_strReady.data(), n);
    state->m_strReady.erase(0, n);
    *len = n;
    return SOAP_OK;
}

} // namespace

void InstallReferenceAttributeFilter(soap* ctx)
{
    if (AttachSoapPluginState<CFilterState>(ctx, kPluginId))
        ctx->ffilterrecv = FilterReceived;
}

void ResetReferenceAttributeFilter(soap* ctx)
{
    if (auto* state = FindSoapPluginState<CFilterState>(ctx, kPluginId)) {
        state->m_filter.Reset();
        state->m_strReady.clear();
    }
}
