// The record numbers of a project file being written: each record gets the next one.
#pragma once

class CXmlIdCounter {
public:
    int Next() { return m_next++; }

private:
    int m_next = 1;
};
