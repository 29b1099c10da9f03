// The actions every registry module holds under the same names, in the station and in the
// instrument library: the list, the four moves and the five edit actions, and the searches of
// the client and the vehicle modules. Each module makes and wires them itself.
#pragma once

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

namespace registry {

struct DatasetActions {
  vcl::TActionList* ActionList1 = nullptr;
  vcl::TAction* DataSetFirst1 = nullptr;
  vcl::TAction* DataSetPrior1 = nullptr;
  vcl::TAction* DataSetNext1 = nullptr;
  vcl::TAction* DataSetLast1 = nullptr;
  vcl::TAction* DataSetInsert1 = nullptr;
  vcl::TAction* DataSetDelete1 = nullptr;
  vcl::TAction* DataSetEdit1 = nullptr;
  vcl::TAction* DataSetPost1 = nullptr;
  vcl::TAction* DataSetCancel1 = nullptr;
};

struct ClientActions : DatasetActions {
  vcl::TAction* FindUgyfel1 = nullptr;
};

struct VehicleActions : DatasetActions {
  vcl::TAction* FindGepjarmu1 = nullptr;
  // The owner's and the catalogue's pickers.
  vcl::TAction* aUgyfelkeres = nullptr;
  vcl::TAction* aJarmukeres = nullptr;
};

}  // namespace registry
