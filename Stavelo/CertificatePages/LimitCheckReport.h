// The user's answer to a grid row's limit check: the code's message naming the row's measurement
// type in the shared information window. Every page that checks technical data before a save
// reports through it.
#pragma once

#include <string>

#include "DbSchema/NOXKNAPLO.h"

// True for code 0 (nothing shown); otherwise false once the message was shown and closed (a code
// without a message shows an empty text).
bool ReportLimitCheck(const dbs::noxknaplo::MERES_TIPUS& measurementType, int code, int width, int height);

// The shared information window with its caption, title, text, buttons and size, shown modally;
// its modal result.
int ShowInfoMessage(const std::string& caption, const std::string& title, const std::string& text, bool showOk,
                    bool showYes, bool showCancel, int width, int height);
