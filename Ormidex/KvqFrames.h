// The library's frames by type: one row per frame type 0-10 (type 7 in its two variants) and one
// each for the vehicle search dialog, the limit-table view and the workshop link. A row holds how
// its object is made (no owner) and the operations the frame exports call on it; the frame's own
// unit fills its row. An empty row is a frame this build does not have.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "OrmidexApi/OrmidexApi.h"

class Abs2kdb;
class DbDescMap;
class QWidget;

// The library's frames and forms, each null until made (the exports make and destroy them only
// through these).
extern QWidget* frmMuszerTan;
extern QWidget* frmClientHandler;
extern QWidget* frmCar;
extern QWidget* frmKdb;
extern QWidget* frmIglapKiadas;
extern QWidget* frmIglapPot;
extern QWidget* frmPlakettPot;
extern QWidget* frmElsoForg;
extern QWidget* frmElsoForgPar;
extern QWidget* frmTwoStroke;
extern QWidget* frmDatabase;
extern QWidget* frmMuszerek;
extern QWidget* frmLimitView;
extern QWidget* frmGepjarmuKereses;

namespace kvq {

// The rows: the frame types 0-10, then the parameter-mode variant of type 7 and the two forms.
enum FrameSlot : int { kSlotElsoForgPar = KVQ_FRAME_COUNT, kSlotLimitView, kSlotVehicleSearch, kSlotCount };

struct FrameRow {
  // Makes the object with no owner; an empty function: the frame does not exist in this build.
  std::function<QWidget*()> construct;
  // Right after the frame was made and parented (types 0-3 and 8-10).
  std::function<void(QWidget*)> prepareOnCreate;
  // On every KVQ_Init of the type, the first included (types 4-7).
  std::function<void(QWidget*)> prepareOnInit;
  // Before the frame is shown, while it is still hidden.
  std::function<void(QWidget*)> refresh;
  // Asks the frame to close: true when it hid itself. Empty: hidden without a question.
  std::function<bool(QWidget*)> closeRequest;
  std::function<void(QWidget*, int level)> setLogLevel;
  // The car-data source of the certificate frames (types 0 and 8).
  std::function<void(QWidget*, Abs2kdb* link)> setCarLink;
  // The car-database frame's own link (type 3).
  std::function<Abs2kdb*(QWidget*)> ownCarLink;
  // The proof-sheet frame (type 4): its parameters of kinds 1-4, its sub-window flag and preset
  // vehicle, taken when the frame is next prepared.
  std::function<void(QWidget*, int kind, const std::string& value)> setParam;
  std::function<void(QWidget*, bool subWindow, const std::string& presetVehicle)> setSubWindow;
  // The vehicle search dialog as a picker: searched by `field`, only vehicles with an open work
  // order when `workOrders`; true and the chosen GJ_ID, or false when cancelled.
  std::function<bool(QWidget*, const std::string& field, bool workOrders, std::string& vehicleId)> pick;
  // The limit-table view: loads the limit table of a certificate kind (an empty function: the
  // view cannot show one yet).
  std::function<void(QWidget*, const std::string& kind)> showLimits;
  // Where the made object is kept.
  QWidget** instance = nullptr;
};

// The workshop link: whether the workshop databases are there, and the link made on the
// connection. An empty `make`: no link in this build.
struct WorkshopRow {
  std::function<bool(DbDescMap& map)> present;
  std::function<Abs2kdb*(int32_t connection)> make;
};

std::array<FrameRow, kSlotCount>& FrameRows();
WorkshopRow& Workshop();
// The library's own workshop link (null when the link is the car-database frame's).
Abs2kdb*& OwnWorkshopLink();

// The owner of the library's boxes: the host's application widget, else the host's main form.
QWidget* BoxOwner();

// Puts every made frame and form away, as unloading would find them; for tests.
void ForgetFrames();

}  // namespace kvq
