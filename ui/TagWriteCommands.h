// Set 0, Set 1 and Set Value on the tag list's selection: which of them are enabled and what they
// write. Widget-free: the tag list view hands in its selection, tests hand in records.
#pragma once

#include "ui/CommandEnabling.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

class CTagItem;

// True for Set 0, Set 1 and Set Value.
bool IsTagWriteCommand(int id);

// Enabling of a write command: exactly one row selected, monitoring running and its tag
// writable; Set 0 and Set 1 also need a digital tag, Set Value a tag that is not digital. Never
// check-marked. Nullopt for any other command.
std::optional<CCommandUi> DecideTagWriteUi(int id, std::span<CTagItem* const> selected, bool monitoring);

// Posts one write (item id, value text); asks for the value of Set Value (false: cancelled).
using PostTagWrite = std::function<void(const std::string& itemId, const std::string& value)>;
using AskTagValue = std::function<bool(const CTagItem& tag, std::string& value)>;

// Runs the write command on the first selected tag: Set 0 posts "0", Set 1 posts "1", Set Value
// posts the text that ask returns. Nothing is posted without a selection, without post, or when
// ask is missing or cancelled. False for a command that is not a write command.
bool RunTagWriteCommand(int id, std::span<CTagItem* const> selected, const AskTagValue& ask,
                        const PostTagWrite& post);
