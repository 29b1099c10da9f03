// The actions every registry module holds under the same names, in the station and in the
// instrument library: the list, the four moves and the five edit actions, and the searches of
// the client and the vehicle modules, with the rights each module's actions ask for. Each module
// makes and wires them itself.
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
  // The rights of the moves, the edits and the search; a delete asks -1, which the shared module
  // reads as the edit right.
  // clang-format off
  enum Right { rFirst = 39, rPrior = 40, rNext = 41, rLast = 42, rInsert = 43, rEdit = 44, rPost = 45, rCancel = 46,
               rFind = 47, rDelete = -1 };
  // clang-format on
  vcl::TAction* FindUgyfel1 = nullptr;
};

struct VehicleActions : DatasetActions {
  // The rights of the moves, the edits, the search and the two pickers; a delete asks -1.
  // clang-format off
  enum Right { rFirst = 48, rPrior = 49, rNext = 50, rLast = 51, rInsert = 52, rEdit = 53, rPost = 54, rCancel = 55,
               rFind = 56, rOwner = 57, rCatalogue = 58, rDelete = -1 };
  // clang-format on
  vcl::TAction* FindGepjarmu1 = nullptr;
  // The owner's and the catalogue's pickers.
  vcl::TAction* aUgyfelkeres = nullptr;
  vcl::TAction* aJarmukeres = nullptr;
};

}  // namespace registry
