#pragma once
// The two combo boxes under which a dialog stores its model: the
// submodel names of the model and their comments, row for row.  Picking an
// entry in either box selects the same row in the other.
//
// On OK the name in the name box that is already one of the model's
// submodels asks before it is overwritten, once the user has picked or
// typed in either box (the name the dialog opened with is the document's
// own submodel); a comment longer than the database field is refused with
// a message, never cut.

#include <functional>
#include <string>

class ModelDocument;
class QWidget;

class SubmodelChoice {
 public:
  // The longest comment the model store keeps.
  static constexpr int kMaxComment = 50;

  SubmodelChoice(unsigned nameId, unsigned commentId) : m_nameId(nameId), m_commentId(commentId) {}

  // Registers the boxes' notifications through `on` (control id, code,
  // handler), as a dialog's notify map takes them; `form` holds the boxes.
  using Registrar = std::function<void(unsigned id, int code, std::function<void()> handler)>;
  void Wire(QWidget* form, const Registrar& on);

  // Fills the boxes with the submodels of the document's model and their
  // comments and selects the row of `current` in both.  Without stored
  // submodels (or without a database) the boxes hold `current` and
  // `comment` alone, selected; a `current` that is not stored stands in
  // the name box's edit field with `comment` under it.
  void Fill(QWidget* form, const ModelDocument* document, const std::string& current, const std::string& comment);
  // Shows `name` and `comment` in boxes that take no choice.
  void Show(QWidget* form, const std::string& name, const std::string& comment);

  bool Touched() const { return m_touched; }

  // Reads the name and the comment as OK takes them.  False, with the
  // focus on the box concerned, when the user declines to overwrite an
  // existing submodel or the comment is too long.
  bool Confirm(QWidget* form, std::string& name, std::string& comment) const;

 private:
  void Picked(QWidget* form, unsigned id);

  unsigned m_nameId, m_commentId;
  bool m_touched = false;
};
