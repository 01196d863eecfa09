#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/project_file.h"
#include "form/input/irregular_channel_form.h"
#include "model/analysis_results.h"
#include "model/codes.h"
#include "model/project_record.h"

namespace zelk::form {

// Background of a text field: white when enabled, light grey when an option rule disabled
// it, the system button face when the channel shape rule did, light blue with the focus.
enum class FieldColour { White, Grey, ButtonFace, LightBlue };

struct FieldState {
  std::string text;
  bool enabled = true;
  FieldColour colour = FieldColour::White;
  bool captionEnabled = true;  // the caption and unit label beside the field
};

struct ListState {
  std::vector<std::string> entries;
  int selected = -1;  // -1: no entry selected
  bool enabled = true;
  bool captionEnabled = true;

  std::string selectedText() const { return selected >= 0 ? entries[selected] : std::string(); }
};

enum class TailwaterChoice { Constant = 1, DownstreamChannel = 2, IrregularChannel = 3 };
enum class BarrelChoice { CircularPipe = 1, ConcreteBox = 2 };
enum class ProfileChoice { SingleBrokenBack = 1, DoubleBrokenBack = 2 };

// How an option was chosen: its round button, or the label beside it (which for the pipe
// also chooses the concrete material, and for the box applies the box rule again).
enum class OptionClick { Button, Label };

// The input window as a model: every field's text and state, the lists, the option groups,
// the unit menu's check mark and the changed flag, with every rule the window obeys. The
// option rules write their codes (TWOption, ShapeOption, ProfileType, TWShape,
// MaterialCode and the inlet fields) into the project record at once; everything else
// enters the record only through assignVariables() or readForRun().
class InputForm {
 public:
  InputForm(model::ProjectRecord& record, std::string todayText);

  // Puts every field, list and option, and the project record, back to the load-time
  // defaults (start-up and New).
  void loadDefaults(std::string todayText);

  // --- fields -------------------------------------------------------------------------
  // The 26 text fields in form order (txtProject ... txtOutletelev), and the 23 of them
  // that take numbers.
  static const std::vector<std::string>& fieldNames();
  static bool isNumberField(std::string_view field);
  const FieldState& field(std::string_view name) const;  // throws std::out_of_range
  const std::string& text(std::string_view name) const { return field(name).text; }
  // The caption beside a field, and its unit label in the current unit system ("" if none).
  static std::string caption(std::string_view field);
  std::string unitLabel(std::string_view field) const;
  // What assistive technology calls a field or list: what it is, where the caption alone
  // leaves it open (the barrel's and the channel's roughness), and the unit of its number
  // in the current unit system: "Barrel Roughness Coefficient", "Minimum Discharge (cfs)".
  std::string accessibleName(std::string_view field) const;
  // What a field or list is, without its unit: the caption, or where the caption alone
  // leaves it open a fuller name ("Barrel Roughness Coefficient", "Channel Bottom Width").
  static std::string describedName(std::string_view field);

  // A field holds at most this many characters, as the window's line edits do: typing
  // stops there and a longer text (pasted, or read from a file) is cut, so that every
  // project the form can hold is written in a file the reader takes.
  static constexpr std::size_t kMaxTextLength = 32767;

  // Typing, pasting or any other change of a field's text: marks the project changed,
  // except for the date field. A text beyond kMaxTextLength is cut there.
  void setText(std::string_view field, std::string text);
  // Focus: the marked fields turn light blue on entering and white on leaving; leaving the
  // barrel roughness copies its text into the outlet section roughness.
  void focusIn(std::string_view field);
  void focusOut(std::string_view field);

  // --- lists --------------------------------------------------------------------------
  // cboTWshape, cboPipematerial, cboBoxinlet, cboTWMaterial.
  static const std::vector<std::string>& listNames();
  const ListState& list(std::string_view name) const;
  // Choosing an entry (by its text) runs the list's rule; false when it is not an entry.
  bool chooseChannelShape(std::string_view entry);
  bool choosePipeMaterial(std::string_view entry);
  bool chooseInletType(std::string_view entry);
  bool chooseChannelMaterial(std::string_view entry);
  // The same for the list of that name; false for a name that is not one of the lists.
  bool chooseEntry(std::string_view listName, std::string_view entry);

  // --- options ------------------------------------------------------------------------
  TailwaterChoice tailwater() const { return m_tailwater; }
  BarrelChoice barrel() const { return m_barrel; }
  ProfileChoice profile() const { return m_profile; }
  // A round button that is already chosen does nothing; a label always applies its rule.
  void chooseConstantTailwater(OptionClick how = OptionClick::Button);
  void chooseDownstreamChannel(OptionClick how = OptionClick::Button);
  void chooseIrregularChannel(OptionClick how = OptionClick::Button);
  void chooseCircularPipe(OptionClick how = OptionClick::Button);
  void chooseConcreteBox(OptionClick how = OptionClick::Button);
  void chooseSingleBrokenBack(OptionClick how = OptionClick::Button);
  void chooseDoubleBrokenBack(OptionClick how = OptionClick::Button);

  // --- units --------------------------------------------------------------------------
  // The "&Unit" menu: converts the fields (and the irregular channel) with the form's own
  // factors and formats; choosing the system already in use changes only the labels.
  void chooseEnglish();
  void chooseMetric();
  model::UnitSystem unitSystem() const { return m_units; }

  // --- document state -----------------------------------------------------------------
  bool fileChanged() const { return m_fileChanged; }
  void setFileChanged(bool changed) { m_fileChanged = changed; }

  // --- the irregular channel window ---------------------------------------------------
  // "Create/Edit Irregular Channel Data": chooses the irregular option and opens the window
  // (created from the record if it is not open).
  IrregularChannelForm& openIrregularChannelForm();
  // The window, created hidden from the record when it does not exist yet.
  IrregularChannelForm& irregularChannelForm();
  bool hasIrregularChannelForm() const { return m_irregular != nullptr; }
  // Its close control (discarding every change made in it).
  void closeIrregularChannelForm() { m_irregular.reset(); }
  // "&Save and Exit": stores the window into the record and closes it (a change of the
  // stored channel marks the project changed); a message naming the field that cannot be
  // stored keeps it open.
  std::optional<std::string> saveAndCloseIrregularChannelForm();
  // Whether the window holds edits that "&Save and Exit" has not stored.
  bool hasUnstoredIrregularChannelEdits() const;

  // --- form <-> record ----------------------------------------------------------------
  // Takes the form into the record as the file commands do, without unit conversion. On a
  // failure the fields before it are assigned and the message to show is returned: "Input
  // data is insufficient !" for an empty or non-numeric text, otherwise "Error:" +
  // description + " occurred in AssignVariables".
  std::optional<std::string> assignVariables();
  // What the project file is to hold in place of what assignVariables() put into the record:
  // the English values behind metric fields still showing their conversion, and the values
  // as read of fields still showing a file's number that has more digits than they show.
  const files::ValuesBehind& valuesBehindRecord() const { return m_valuesBehindRecord; }

  // Reads the form into the record as an analysis run does: English numbers as singles,
  // metric discharges x 35.3147 and lengths x 3.2808 (the text read in double precision,
  // rounded to a single after the conversion); sets CulvertSpan and CulvertRise and,
  // for a single broken-back culvert, the upper break from the inlet. Throws
  // text::RunTimeError for a text that is not a number.
  void readForRun(model::AnalysisResults& results);

  // Shows a project read from a file (the record already holds it in the current unit
  // system; `read.asStored` keeps the English values): options, lists and fields as the
  // file says, today's date in the date field. Throws text::RunTimeError "Invalid inlet
  // type" (changing nothing) when the stored inlet type is not offered for the stored
  // barrel shape and material.
  void showRecord(const files::ReadProject& read, std::string todayText);

  model::ProjectRecord& record() { return m_record; }
  const model::ProjectRecord& record() const { return m_record; }

 private:
  FieldState& fieldRef(std::string_view name);
  ListState& listRef(std::string_view name);
  void selectEntry(ListState& list, int index);
  void enableField(std::string_view field);
  void disableField(std::string_view field, bool empty, FieldColour colour = FieldColour::Grey);
  void applyChannelShapeRule();
  void applyConstantTailwaterRule();
  void applyDownstreamChannelRule();
  void applyIrregularChannelRule();
  void applyCircularPipeRule();
  void applyConcreteBoxRule();
  void applySingleBrokenBackRule();
  void applyDoubleBrokenBackRule();
  void applyPipeMaterialRule();
  void applyInletTypeRule();
  void applyChannelMaterialRule();
  void convertFields(double factorDischarge, double factorLength, const char* dischargeFormat,
                     const char* lengthFormat, bool toMetric);
  void keepEnglish(std::string_view field, float english);
  std::optional<float> keptEnglish(std::string_view field) const;
  std::optional<double> fileValue(std::string_view field) const;

  model::ProjectRecord& m_record;
  std::vector<FieldState> m_fields;
  std::vector<ListState> m_lists;
  TailwaterChoice m_tailwater = TailwaterChoice::DownstreamChannel;
  BarrelChoice m_barrel = BarrelChoice::ConcreteBox;
  ProfileChoice m_profile = ProfileChoice::DoubleBrokenBack;
  model::UnitSystem m_units = model::UnitSystem::English;
  bool m_unitMenuUsed = false;
  bool m_fileChanged = false;
  std::unique_ptr<IrregularChannelForm> m_irregular;

  // A discharge or length field showing a value it does not hold exactly (a file's value
  // in metric, a value rounded by a unit switch) keeps the English value behind its text;
  // the value counts while the field still shows that text. Unit switches, runs and saves
  // then use the value itself, so that an unedited field never drifts.
  struct KeptEnglish {
    std::string shownText;
    float english = 0;  // ft or cfs
  };
  std::map<std::string, KeptEnglish, std::less<>> m_keptEnglish;
  // A field showing a file's number in fewer digits than the file holds: the number as
  // read, for a save while the field still shows that text (a run reads the text).
  struct FileValue {
    std::string shownText;
    double value = 0;  // in the file's English units
  };
  std::map<std::string, FileValue, std::less<>> m_fileValues;
  files::ValuesBehind m_valuesBehindRecord;
};

}  // namespace zelk::form
