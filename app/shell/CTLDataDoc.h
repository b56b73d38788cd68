#pragma once
// The modelling document: the one open database of the program.  The class
// library makes it when New or Open succeeds and deletes it once it is
// closed; it embeds the program database object, which owns the database
// and the current model.  While it is open, g_pCurrentDoc names it: the
// rest of the program reaches the open database and the current model
// through that pointer, and null means that no database is open.
//
// Closing the document closes its windows, the current model (with the
// model's windows) and the database at once, so the file is free again
// before the object itself is deleted.

#include <string>

#include "app/shell/TLDataBase.h"
#include "platform/ui/Document.h"

class TALVOModel;

class CTLDataDoc : public ui::Document {
 public:
  // The filter, extension and title of the create-database dialog.
  static constexpr const char* kCreateFilter = "Database files (*.MDB)|*.MDB||";
  static constexpr const char* kCreateExtension = "mdb";
  static constexpr const char* kCreateTitle = "Create new database";

  CTLDataDoc();
  ~CTLDataDoc() override;

  TLDataBase& GetDataBase() { return m_database; }
  // The current model (null when no database is open).
  TALVOModel* GetCurrentModel() const { return m_database.GetCurrentModel(); }
  // Whether the current model keeps an open modeless tool dialog.
  bool HasModelessDialog() const;

  // Asks for the new file (Cancel gives false) and creates the database
  // from the template; in the modelling mode the model's general scheme
  // view opens.
  bool OnNewDocument() override;
  // Opens the database; in the modelling mode the model's general scheme
  // view opens.
  bool OnOpenDocument(const std::string& path) override;
  void OnCloseDocument() override;

 private:
  // No longer the current document; false.
  bool Failed();

  TLDataBase m_database;
};

// The open modelling document, or null.
extern CTLDataDoc* g_pCurrentDoc;
