// A user interface for tests: records every message, question and error entry, answers each
// question with the answer set beforehand, and installs itself for its lifetime.
#pragma once

#include "model/UserInterface.h"

#include <string>
#include <vector>

class CFakeUserInterface : public IUserInterface {
public:
    CFakeUserInterface() { SetUserInterface(this); }
    ~CFakeUserInterface() override { SetUserInterface(nullptr); }
    CFakeUserInterface(const CFakeUserInterface&) = delete;
    CFakeUserInterface& operator=(const CFakeUserInterface&) = delete;

    void ShowMessage(const std::string& text, UiIcon icon) override
    {
        messages.push_back(text);
        icons.push_back(icon);
    }
    UiAnswer Ask(const std::string& text, UiButtons) override
    {
        questions.push_back(text);
        if (!answers.empty()) {
            const UiAnswer next = answers.front();
            answers.erase(answers.begin());
            return next;
        }
        return answer;
    }
    void AddErrorEntry(const std::string& text) override { errorEntries.push_back(text); }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }

    // Answers given in order; once they are used up, `answer`.
    std::vector<UiAnswer> answers;
    UiAnswer answer = UiAnswer::No;
    std::vector<std::string> messages, questions, errorEntries;
    std::vector<UiIcon> icons;
    int waitDepth = 0;
};
