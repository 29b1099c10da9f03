// A clerk's day on data nobody seeded: the steps the walks take through the real pages to type in
// a client, a make and model of the catalogue and a vehicle of it, and to issue a certificate on
// "Tanúsítvány", each as a clerk types them (accents in every text), with what each step leaves.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "PreviewCatcher.h"
#include "StationWalk.h"

class QPushButton;
namespace vcl {
class TStringGrid;
}

namespace walk {

// A client as the clerk types it on "Ügyfelek".
struct NewClient {
  std::string name, postalCode, settlement, street, houseNumber;
  std::string payerType;  // the item chosen on the page
  std::string phone;      // a contact added with it
};

// A make and one of its models as the catalogue's dialogs take them.
struct NewModel {
  std::string category;  // the tree's root: "Ottó motor" or "Dízel motor"
  std::string make, type, model, engineCode, cylinders, volume, power;
};

// A vehicle as the clerk types it on "Gépjármű", its model picked from the catalogue and its
// owner from the clients.
struct NewVehicle {
  std::string plate, chassis, engineNumber, kind, year, mass, fuel, firstRegistration, envClass, volume, power;
  std::string use, engine, classification;
  std::string owner;  // the name typed into the client search
  NewModel model;
};

// How a step's grid is typed when the walk does not leave it to the step's own values.
using GridTyping = std::function<void(vcl::TStringGrid* grid)>;

// One certificate on "Tanúsítvány": the qualification chosen and what the clerk types into each
// grid row (by the row's name: factory limit, limit, measured value; empty cells are skipped).
struct Issue {
  std::string plate, log, qualification, workSheet, odometer;
  std::map<std::string, std::vector<std::string>> grid;
  GridTyping typeGrid = {};    // in place of `grid`
  bool evaluateChecks = true;  // every visual check evaluated as passed
  // What the clerk first types by mistake into a row's measured value and leaves with Down: the
  // cell's form refuses it.
  std::map<std::string, std::string> mistakes = {};
};

// What a save on a page left: the certificate id, the shown boxes and the printouts.
struct Issued {
  std::string id, sheet, validity, plaque;
  std::vector<report::Document> printouts;
  std::string boxes, infos;
};

class OwnDataWalk : public StationWalk {
public:
  // The walk's own data: two clients, a petrol and a diesel model, a vehicle of each.
  static NewClient Company();
  static NewClient Private();
  static NewVehicle Petrol();
  static NewVehicle Diesel();
  // What a clerk types into the petrol grid: limits of the model (which the catalogue lacks) and
  // values that pass them, or values that fail them.
  static std::map<std::string, std::vector<std::string>> PetrolGrid(bool passing);

  // When set, runs on each filled page just before the step presses its save (or save-print),
  // with `save` pressing it as the step does; the step then presses it again itself.
  using SaveHook = std::function<void(QWidget* page, const std::string& what, const std::function<void()>& save)>;
  SaveHook beforeSave;

protected:
  void SetUp() override;

  // The steps; each fails the test (non-fatally where the walk can go on) with what it met.
  void TypeClient(const NewClient& client);
  void AddModel(const NewModel& model);
  void TypeVehicle(const NewVehicle& vehicle);
  // The station started, the owner typed in, the vehicle's model added and the vehicle typed in.
  void StartWithVehicle(const NewClient& owner, const NewVehicle& vehicle);
  Issued IssueCertificate(const Issue& issue);
  // A replacement of the vehicle's sheet (`plaque` false: "Igazolólap pótlása", with the log's
  // next sheet; true: "Plakett pótlása") for the sheet number typed and the validity typed.
  Issued Replace(bool plaque, const std::string& plate, const std::string& sheet, const std::string& log,
                 const std::string& validity, const GridTyping& typeGrid = {});
  // A first registration of the vehicle on "Első forg. helyezés" from the log.
  Issued Register(const std::string& plate, const std::string& log, const GridTyping& typeGrid = {});
  // "Csak mérés": the clerk and the issuer, the numbers, the grid, every visual check evaluated.
  Issued MeasureOnly(const std::string& plate, const GridTyping& typeGrid);
  // Opens the page of the action (`page` gives it once it exists) and finds the vehicle with
  // "Rendszám keresése"; false, with the failure noted, when either does not happen.
  bool OpenAndFind(const std::string& action, const std::function<QWidget*()>& page, const std::string& plate,
                   qeltest::PreviewCatcher& catcher);
  // The clerk and the issuer picked with their "..." buttons, each as the search opens.
  void PickEmployees(std::initializer_list<QPushButton*> picks);
  // The vehicle page showing the vehicle found by its plate.
  void ShowVehicle(const std::string& plate);
  static std::string Trimmed(const QString& text);

  // A row of a table by a key field's value, each column's text; empty when there is none.
  std::map<std::string, std::string> Row(const char* db, const char* table, const char* key, const std::string& value,
                                         std::initializer_list<const char*> columns);
  // The printouts' text as pdftotext reads them back.
  std::string Printed(const std::vector<report::Document>& docs, const std::string& name);

  // The page as the clerk leaves it: a shot of the window, and no text cut on it.
  void Look(QWidget* page, const std::string& where);
  std::string shotPrefix_;
  int shots_ = 0;
};

}  // namespace walk
