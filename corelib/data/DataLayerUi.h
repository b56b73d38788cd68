#pragma once
// What the data layer asks of the program's windows: refresh notices to
// the first view, the status text, the wait cursor, the window shown while
// working data are prepared, the placing of frames and the warning beep.
//
// The data layer declares these effects and knows no window; the model
// document's layer (corelib/views) installs the window framework's versions
// when the library is loaded.  Until one is installed (a run without that
// layer) each effect does nothing and PostToFirstView posts nothing.

#include <string>

class QWidget;

class DataLayerUi {
 public:
  virtual ~DataLayerUi() = default;

  // Posts `message` to the first view of the first document of the first
  // document template; 1 when posted, 0 when there is none.
  virtual int PostToFirstView(unsigned message);
  // Shows `text` in pane 0 of the main frame's status bar at once.
  virtual void SetStatusText(const std::string& text);
  // The wait cursor shows from the first Begin to the matching End.
  virtual void BeginWaitCursor();
  virtual void EndWaitCursor();
  // The window "TALVO is preparing working data, please wait ..." shows
  // from Begin to the matching End.
  virtual void BeginPreparingData();
  virtual void EndPreparingData();
  // See PlaceFrameInClient (PlaceFrameInClient.h).
  virtual void PlaceFrameInClient(QWidget* window, double left, double top, double right, double bottom);
  // The warning beep of a failed program run.
  virtual void Beep();
};

// The installed effects (never null: the silent ones by default).
DataLayerUi& GetDataLayerUi();
// Installs `ui` (not owned; null restores the silent ones) and returns the
// previous one.
DataLayerUi* SetDataLayerUi(DataLayerUi* ui);

// Shows the wait cursor while it lives.
class DataLayerWaitCursor {
 public:
  DataLayerWaitCursor() : m_ui(GetDataLayerUi()) { m_ui.BeginWaitCursor(); }
  ~DataLayerWaitCursor() { m_ui.EndWaitCursor(); }
  DataLayerWaitCursor(const DataLayerWaitCursor&) = delete;
  DataLayerWaitCursor& operator=(const DataLayerWaitCursor&) = delete;

 private:
  DataLayerUi& m_ui;
};

// Shows the "preparing working data" window while it lives.
class PreparingDataWindow {
 public:
  PreparingDataWindow() : m_ui(GetDataLayerUi()) { m_ui.BeginPreparingData(); }
  ~PreparingDataWindow() { m_ui.EndPreparingData(); }
  PreparingDataWindow(const PreparingDataWindow&) = delete;
  PreparingDataWindow& operator=(const PreparingDataWindow&) = delete;

 private:
  DataLayerUi& m_ui;
};
