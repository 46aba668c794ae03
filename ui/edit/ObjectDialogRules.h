// What every object dialog decides the same way, without widgets: the name tests, the range
// test of a number field, refusals shown as plain message boxes, and the remembered defaults in
// the profile.
#pragma once

#include <string>
#include <string_view>

class CNodeList;
class CTreeNode;

// The text of the string-table entry shown as a plain OK box; the dialog stays open.
void ShowRefusal(unsigned stringId);
void ShowRefusalText(const std::string& text);

// The name tests in their fixed order: empty (the dialog's own request `emptyId`), a "."
// (183), more than 32 UTF-16 units. Shows the refusal and returns false; true when the name
// passes.
bool CheckNameText(const std::string& name, unsigned emptyId);

// A record of the list other than `self` whose name equals `name` without regard to case.
bool NameTakenByOther(const CNodeList& siblings, const std::string& name, const CTreeNode* self);

// An inclusive range of a number field.
struct CIntRange {
    long long min;
    long long max;
    bool Contains(long long value) const { return value >= min && value <= max; }
};

// False, with the range named in a refusal, when the value lies outside the range. The dialogs'
// validators refuse such values first; this keeps every other caller of the rules honest.
bool CheckRange(long long value, CIntRange range);

// The remembered defaults of the dialogs in the application's profile (AppProfile()). Without a
// profile the defaults are returned and nothing is written.
std::string ProfileText(std::string_view section, std::string_view entry, std::string_view def);
int ProfileInt(std::string_view section, std::string_view entry, int def);
void WriteProfileText(std::string_view section, std::string_view entry, std::string_view value);
void WriteProfileInt(std::string_view section, std::string_view entry, int value);
