#pragma once
// A framed box with a caption above a value, both text rectangles owned by
// the field (the field is their parent).  The user edits the value in
// place unless the field is in box mode, where the field is selected as a
// whole.

#include <memory>
#include <string>

#include "plotlib/Vis2TRect.h"

class Vis2DataField : public Vis2Rect {
  DECLARE_SERIAL(Vis2DataField)

 public:
  // Value "Data" and caption "Caption" in default rectangles.
  Vis2DataField();
  // In a field W x H: the value (40, 40)-(W - 40, H / 2), centred, in
  // valueColour; the caption (40, H / 2 + 40)-(W - 40, H - 40), left, in
  // colour; both single-line and without border.
  Vis2DataField(const draw::Rect& r, const char* value, const char* caption, int pen, int colour, int valueColour);
  ~Vis2DataField() override;

  // The Vis2Rect part, then the caption's and the value's text-rectangle
  // archives.
  void Serialize(serial::Archive& ar) override;

  // Message inserts into the value and the caption.
  void SetText(const char* format, ...);
  void SetLabel(const char* format, ...);
  std::string GetText() { return m_value->GetText(); }
  std::string GetLabel() { return m_caption->GetText(); }
  void SetStyle(int multiLine, int alignment) { m_value->SetStyle(multiLine, alignment); }
  void GetStyle(int& multiLine, int& alignment) const { m_value->GetStyle(multiLine, alignment); }
  void OpenOn(draw::DC* dc, int scale) override;
  // The frame, then caption and value; a text without a font gets the
  // standard field font (registered when absent).
  void OnDraw() override;
  int Select(int on) override;

  virtual void SetFont(int font) { m_value->SetFont(font); }
  virtual int GetFont() const { return m_value->GetFont(); }
  virtual void SetLabelFont(int font) { m_caption->SetFont(font); }
  virtual int GetLabelFont() const { return m_caption->GetFont(); }
  Vis2TRect& Value() { return *m_value; }
  Vis2TRect& Caption() { return *m_caption; }

 private:
  std::unique_ptr<Vis2TRect> m_value;
  std::unique_ptr<Vis2TRect> m_caption;
};
