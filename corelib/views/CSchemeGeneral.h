#pragma once
// The base of the scheme views: form views whose template holds push
// buttons for the steps of the modelling procedure and hidden static
// controls that only serve as anchors, and whose background is painted as
// a diagram (gradient boxes, shadowed buttons, ovals that show the state of
// a step, thick arrows of the procedure's flow, bold captions).  Every
// shape is placed by the id of a control of the view's own template; a
// control the template lacks is skipped silently, in the drawing and in
// the enable rules.
//
// A scheme view always belongs to a model document (TALVOModel), which
// opens it in a new frame with one of its templates.  The enabled state of
// every procedure button is recomputed from the model on each paint and
// each document update (UpdateAllViews), so a step that changes the model
// updates the document and all open schemes follow.  While the model has
// an open modeless tool dialog every button the rules touch is disabled,
// and each paint, focus change and enable pass posts "TALVO DIALOG ACTIVE"
// to the view, which the program turns into giving the dialog the focus.
//
// How a scheme view is made on this base (the extension points):
//   - the constructor passes the dialog template's id, then maps the
//     view's own commands with OnCommand; a derived handler of an id
//     replaces the shared one of the same id;
//   - OnDraw: BeginDraw(dc) (the model, the drawer, the background), the
//     view's shapes with Rectangle/Oval/Text/Line/Arrow/ButtonShadow/
//     StepOval/Caption and the palette below, then EndDraw();
//   - EnableButtons: the base's rules for the shared buttons first, then
//     EnableButton(id, condition) for the view's own buttons; a button
//     whose command has no handler on the view stays disabled;
//   - GetTalvoModel() and GetStatModel() are refreshed at the start of
//     every handler that calls RefreshModel(), of every paint and of every
//     update.
//
// CSVWModellingCovar, the "Modeling" scheme (dialog 139), is this base
// with nothing of its own.

#include <memory>
#include <string>
#include <vector>

#include "corelib/views/CDlgIdentForLastHistory.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"
#include "platform/ui/FormView.h"

class OptModel;
class SchemeDrawer;
class StatModel;
class TALVOModel;

class CSchemeGeneral : public ui::FormView {
 public:
  // Ids shared by the scheme templates.
  enum : unsigned {
    IDC_DATA_PREPARATION = 1101,
    IDC_WEIBULL_PHM = 1103,
    IDC_TRANSITION_MODEL = 1104,
    IDC_DECISION_MODEL = 1105,
    IDC_DECISIONS = 1106,
    IDC_PROCEDURES = 1107,
    IDC_MODELING = 1152,
    IDC_MODELING_CAPTION = 1167,
    IDC_FRAME = 1057,
    IDC_ENTRY_DECISION = 1074,
  };
  // Commands of the model's menus that every scheme handles.
  enum : unsigned {
    ID_WINDOW_MOVE_LEFT = 32802,
    ID_WINDOW_MOVE_RIGHT = 32804,
    ID_SET_DEFAULT_SUBMODEL = 32809,
    // The buttons of the decision schemes and of the estimation schemes.
    ID_SAMPLE_DECISIONS = 1108,
    ID_COMPARATIVE_REPORT = 1123,
  };

  // The palette of the diagrams.
  struct Palette {
    static constexpr draw::COLORREF kBackgroundTop = draw::RGB(64, 64, 128);
    static constexpr draw::COLORREF kBackgroundBottom = draw::RGB(64, 64, 255);
    static constexpr draw::COLORREF kFrameTop = draw::RGB(0, 96, 96);         // outer frame box
    static constexpr draw::COLORREF kFrameBottom = draw::RGB(128, 255, 255);
    static constexpr draw::COLORREF kGroupTop = draw::RGB(100, 128, 160);     // inner group box
    static constexpr draw::COLORREF kGroupBottom = draw::RGB(192, 200, 216);
    static constexpr draw::COLORREF kPanelTop = draw::RGB(196, 128, 0);       // panel box
    static constexpr draw::COLORREF kPanelBottom = draw::RGB(255, 255, 0);
    static constexpr draw::COLORREF kSpare = draw::RGB(255, 128, 128);
    // Arrows of the procedure; text of a completed step's oval.
    static constexpr draw::COLORREF kFlow = draw::RGB(255, 0, 0);
    // Secondary links to analysis panels and reports.
    static constexpr draw::COLORREF kLink = draw::RGB(255, 196, 0);
    // Subtitles, fill of a completed step's oval, links inside a scheme.
    static constexpr draw::COLORREF kHighlight = draw::RGB(255, 255, 0);
    // Fill of a pending step's oval.
    static constexpr draw::COLORREF kPending = draw::RGB(0, 255, 0);
    static constexpr draw::COLORREF kTitle = draw::RGB(255, 255, 255);
    // Text of a pending step's oval.
    static constexpr draw::COLORREF kDark = draw::RGB(0, 0, 0);
  };
  static constexpr draw::COLORREF kShadow = draw::RGB(0, 0, 0);
  // Width of the procedure's lines; shadow width of buttons and boxes.
  static constexpr int kLineWidth = 8;
  static constexpr int kShadowWidth = 6;
  // Gradient steps of a box.
  static constexpr int kBoxSteps = 32;

  // Caption styles of Text: the control's height (italic), three
  // quarters and half of it, bold Arial.
  enum TextStyle : int { kCaptionLarge = 1, kCaptionMedium = 2, kCaptionSmall = 3 };

  ~CSchemeGeneral() override;

  // The view's model, as cached by the last refresh (null without one).
  TALVOModel* GetTalvoModel() const { return m_model; }
  // What the scheme shows; its frame is titled by it and the model's
  // title ("Decision Model - Pumps (Fe)"), never by a window number.
  virtual std::string SchemeTitle() const { return "Modeling"; }
  StatModel* GetStatModel() const { return m_statModel; }

  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) override;
  void OnDraw(draw::DC* dc) override;
  // The rules of the shared buttons (every one also requires that the
  // model has no open modeless dialog); then, with a modeless dialog open,
  // posts "TALVO DIALOG ACTIVE".
  virtual void EnableButtons();

  // Enables the control when `enable` holds, the model has no open
  // modeless dialog and the view handles the control's command; disables
  // it otherwise.  Nothing for a missing control.
  void EnableButton(unsigned id, bool enable);

  // Shared commands.
  void OnDataprep();
  void OnModelling();
  void OnWPHM();
  void OnTranProbModelling();
  void OnDecModelling();
  void OnWindowMoveLeft();
  void OnWindowMoveRight();
  void OnSetDefault();

  // --- Decision commands (SchemeDecisionCommands.cpp) ---

  // "&Decisions" (1106): the last-histories dialog over the units of
  // Events, which asks this view for the reports (ReportOnDecisions).
  void OnDecisions();
  // The multi-unit decision report the last-histories dialog asks for.
  void ReportOnDecisions(const CDlgIdentForLastHistory::Request& request);
  // The decision report of one unit's history (-1 its last).
  void ReportOnDecision(const char* unit, int historyNumber);
  // "Samp&le Decisions" (1108) of the decision schemes.
  void OnSampleDecisions();
  // "Comparat&ive Report" (1123) of the estimation schemes.
  void OnCompReport();
  // The units of Events, or of Histories with one history value each in
  // `values` (see UnitHistories.h); null without a model or database, or
  // when Histories cannot be rebuilt.
  std::unique_ptr<std::vector<std::string>> GetIdentsList(std::vector<double>* values, bool inspections);

  // The conditional-reliability display of a model without covariates
  // (the survival display over a new descriptor of the model's transition
  // model, as the model's modeless tool dialog).  The display's dialog
  // installs its opener; until one is installed the commands that open the
  // display stay disabled.
  using SurvivalDisplayOpener = void (*)(CSchemeGeneral& view);
  static void SetSurvivalDisplayOpener(SurvivalDisplayOpener opener);
  static bool SurvivalDisplayInstalled();
  void OpenSurvivalDisplay();

 protected:
  explicit CSchemeGeneral(unsigned templateId);

  // Refreshes the cached model and its statistical model from the document.
  void RefreshModel();
  // Whether the model has an open modeless tool dialog.
  bool DialogOpen() const;
  // Posts "TALVO DIALOG ACTIVE" to the view when the model has an open
  // modeless tool dialog.
  void PostDialogActive();

  // The frame of every scheme's OnDraw: BeginDraw caches the model, makes
  // the drawer and paints the background over the whole scroll area;
  // EndDraw drops the drawer and runs EnableButtons.
  void BeginDraw(draw::DC* dc);
  void EndDraw();
  SchemeDrawer* GetDrawer() const { return m_drawer; }

  // The control's rectangle in the drawing's coordinates (its client
  // rectangle moved by the scroll position); false for a missing control.
  bool ControlRect(unsigned id, draw::Rect& r) const;
  // Offsets a client rectangle by the scroll position when it is not 0.
  void MoveScroll(draw::Rect& r) const;

  // Shapes over controls; nothing for a missing control.  They draw with
  // the drawer of the running paint.
  void Rectangle(unsigned id, draw::COLORREF top, draw::COLORREF bottom, draw::COLORREF shadow, int shadowWidth);
  void Oval(unsigned id, draw::COLORREF fill, draw::COLORREF text, draw::COLORREF shadow, int shadowOffset);
  void Text(unsigned id, int style, draw::COLORREF color, draw::DC* dc, long format);
  // A line between the facing edges of two controls: vertical through the
  // middle of their common horizontal span when one lies above the other,
  // else horizontal at the vertical middle of the first.
  void Line(unsigned from, unsigned to, draw::COLORREF color, int startStyle, int endStyle, int width);
  void Arrow(unsigned from, unsigned to, draw::COLORREF color, int width);        // head at the end
  void DoubleArrow(unsigned from, unsigned to, draw::COLORREF color, int width);  // heads at both ends
  void BackArrow(unsigned from, unsigned to, draw::COLORREF color, int width);    // head at the start

  // The pieces the schemes are made of: a black drop shadow under a
  // button; a box with a black shadow; a step's oval, completed or
  // pending; a caption with the format the schemes use; a flow line of
  // width 8 (heads by the styles).
  void ButtonShadow(unsigned id);
  void Box(unsigned id, draw::COLORREF top, draw::COLORREF bottom);
  void StepOval(unsigned id, bool completed);
  void Caption(unsigned id, int style, draw::COLORREF color);
  void FlowLine(unsigned from, unsigned to, draw::COLORREF color, int startStyle, int endStyle);

  // Sets the caption of control `id` when the template has it.
  void SetCaption(unsigned id, const std::string& text);

  void focusInEvent(QFocusEvent* event) override;

 private:
  // Titles the frame by the scheme and the model (every refresh: the
  // model's name changes while the scheme is open).
  void UpdateFrameTitle();

  SchemeDrawer* m_drawer = nullptr;
  TALVOModel* m_model = nullptr;
  StatModel* m_statModel = nullptr;
};

// The "Modeling" scheme (dialog 139): the base drawing, rules and commands.
class CSVWModellingCovar : public CSchemeGeneral {
 public:
  enum : unsigned { IDD = 139 };
  CSVWModellingCovar();
};
