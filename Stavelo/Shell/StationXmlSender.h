// The station program's measurement sender: bound on the shared module's connection, put in place
// for the model's saves, started at first show for users who hold right 91 and ended before the
// log-out. Its waits keep the main window painting.
#pragma once

#include <memory>

#include "QelMuszMap2Xml.h"

class TdmShared;

namespace stationxml {

// What the station gives its sender: the shared module's databases, its boxes, the main window's
// handle, the data folder, the clock, a waiter that processes the window's events.
XmlSenderServices Services(TdmShared& shared);
// Makes the sender when there is none and puts it in place; then binds it and opens its session
// with the [XML] settings. A failure shows its text under "XML beállítási hiba"; start-up goes
// on either way.
void Start(TdmShared& shared);
// Takes the sender out of place and ends it (waiting posts dropped, a running one cut off).
void Release();
// The station's sender; null before Start.
QelMuszMap2Xml* Sender();

}  // namespace stationxml
