/*
 * Turns a time_t into text through a CTimeStamp filled from it.
 */
#include "monitor/StoredTime.h"

#include "model/TimeStamp.h"

std::string StoredTimeText(std::time_t value)
{
    CTimeStamp stamp;
    stamp.SetTimeT(&value);
    return stamp.Format(false);
}
