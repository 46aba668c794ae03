// A pane, the document or the application as a receiver of menu, toolbar and accelerator
// commands, which the main frame routes to it.
#pragma once

#include "ui/CommandEnabling.h"

#include <optional>

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when this target carries out the command (it is then enabled by the frame's rules).
    virtual bool HandlesCommand(int id) const = 0;
    // Carries out the command; false when this target does not handle it.
    virtual bool ExecuteCommand(int id) = 0;
    // The target's own enabling rule, which wins over the frame's while the target is the active
    // pane; nullopt leaves the decision to the frame.
    virtual std::optional<CCommandUi> OwnCommandUi(int /*id*/) const { return std::nullopt; }
    // Adds what the target knows to the snapshot the frame's rules decide from (the tag list:
    // its selection); whichever pane is active.
    virtual void FillCommandState(CCommandState& /*state*/) const {}
};
