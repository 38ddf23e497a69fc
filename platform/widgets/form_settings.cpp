/*
 * Saves and restores a form's position, its size and a list of control properties under one
 * registry key. Each "Control.Property" entry is resolved by targetOf to a child object and a
 * Kind, a save/restore pair chosen by the property's suffix; the last Kind, with an empty suffix,
 * handles any other property through Qt's property system. save() gathers every value into one
 * Values list and stores it with a single writeValues call, while restore() reads each value on
 * its own and leaves a control alone when its value is missing or unreadable. Restored geometry is
 * pulled onto a screen before it is applied.
 */
#include "platform/widgets/form_settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/widgets/check_list_box.h"

namespace platform {
namespace {

// saveDate and restoreDate use the same pattern, so a stored date parses back with it.
constexpr auto kDateFormat = "dd/MM/yyyy";

// ---- registry values in Qt terms ----------------------------------------------

std::optional<QString> readText(const RegistryKey& key, const std::string& name) {
  const auto text = key.readString(name);
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

// A save gathers every value first and stores them in one update, so a window is
// never left half saved.
using Values = std::vector<RegistryValue>;

void addText(Values& out, const std::string& name, const QString& text) {
  out.push_back({name, RegistryType::String, text.toStdString()});
}

// 32-bit integers keep negative values (a window left of the primary screen).
std::optional<int> readInt(const RegistryKey& key, const std::string& name) {
  const auto value = key.readDWord(name);
  if (!value) return std::nullopt;
  // The stored DWORD is read as signed: 0xFFFFFF9C comes back as -100.
  return static_cast<std::int32_t>(*value);
}

void addInt(Values& out, const std::string& name, int value) {
  // The reverse of readInt: -100 is stored as 0xFFFFFF9C.
  out.push_back({name, RegistryType::DWord, {}, static_cast<std::uint32_t>(static_cast<std::int32_t>(value))});
}

// An empty text gives no lines rather than one empty line, so an empty saved list restores as an
// empty list.
QStringList linesOf(const QString& text) { return text.isEmpty() ? QStringList() : text.split('\n'); }

// ---- property kinds -------------------------------------------------------------

struct Kind {
  const char* suffix;  // "" matches any other property
  // Appends at most one value for the object to out. Only the catch-all kind uses `property`, the
  // text after the dot.
  void (*save)(QObject* object, const QString& property, const std::string& name, Values& out);
  void (*restore)(QObject* object, const QString& property, const RegistryKey& key, const std::string& name);
};

void saveText(QObject* o, const QString&, const std::string& name, Values& out) {
  // A combo box's text is its current text; any other object is read through a "text" property,
  // which gives an empty string when the object has no such property.
  if (auto* combo = qobject_cast<QComboBox*>(o))
    addText(out, name, combo->currentText());
  else
    addText(out, name, o->property("text").toString());
}

void restoreText(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  const auto text = readText(key, name);
  if (!text) return;
  if (auto* combo = qobject_cast<QComboBox*>(o))
    combo->setCurrentText(*text);
  else
    o->setProperty("text", *text);
}

void saveLines(QObject* o, const QString&, const std::string& name, Values& out) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(o))
    addText(out, name, plain->toPlainText());
  else if (auto* rich = qobject_cast<QTextEdit*>(o))
    addText(out, name, rich->toPlainText());
}

void restoreLines(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  const auto text = readText(key, name);
  if (!text) return;
  // Both casts are tried, and an object can be only one of the two, since QPlainTextEdit and
  // QTextEdit are separate classes.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(o)) plain->setPlainText(*text);
  if (auto* rich = qobject_cast<QTextEdit*>(o)) rich->setPlainText(*text);
}

void saveItems(QObject* o, const QString&, const std::string& name, Values& out) {
  QStringList items;
  if (auto* list = qobject_cast<QListWidget*>(o))
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  if (auto* combo = qobject_cast<QComboBox*>(o))
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  // One item per line, the same separator restoreItems splits on.
  addText(out, name, items.join('\n'));
}

void restoreItems(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  const auto text = readText(key, name);
  if (!text) return;
  // CheckListBox is tested before QListWidget because it is one; its setItems makes each restored
  // row checkable and unchecked, which plain addItems would not. Check states themselves are not
  // stored.
  if (auto* checks = qobject_cast<CheckListBox*>(o)) {
    checks->setItems(linesOf(*text));
  } else if (auto* list = qobject_cast<QListWidget*>(o)) {
    list->clear();
    list->addItems(linesOf(*text));
  } else if (auto* combo = qobject_cast<QComboBox*>(o)) {
    combo->clear();
    combo->addItems(linesOf(*text));
  }
}

void saveItemIndex(QObject* o, const QString&, const std::string& name, Values& out) {
  // A combo or list with no current item stores -1, and restoring -1 leaves none current again.
  if (auto* combo = qobject_cast<QComboBox*>(o))
    addInt(out, name, combo->currentIndex());
  else if (auto* list = qobject_cast<QListWidget*>(o))
    addInt(out, name, list->currentRow());
  else
    addInt(out, name, o->property("itemIndex").toInt());
}

void restoreItemIndex(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  const auto index = readInt(key, name);
  if (!index) return;
  if (auto* combo = qobject_cast<QComboBox*>(o))
    combo->setCurrentIndex(*index);
  else if (auto* list = qobject_cast<QListWidget*>(o))
    list->setCurrentRow(*index);
  else
    o->setProperty("itemIndex", *index);
}

void saveChecked(QObject* o, const QString&, const std::string& name, Values& out) {
  if (auto* button = qobject_cast<QAbstractButton*>(o)) addInt(out, name, button->isChecked() ? 1 : 0);
}

void restoreChecked(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  auto* button = qobject_cast<QAbstractButton*>(o);
  // Nothing happens unless both the button and the value exist; a stored 0 unchecks and any other
  // value checks.
  if (const auto value = readInt(key, name); button && value) button->setChecked(*value != 0);
}

void saveDate(QObject* o, const QString&, const std::string& name, Values& out) {
  if (auto* edit = qobject_cast<QDateEdit*>(o)) addText(out, name, edit->date().toString(kDateFormat));
}

void restoreDate(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  auto* edit = qobject_cast<QDateEdit*>(o);
  const auto text = readText(key, name);
  if (!edit || !text) return;
  // A text that does not parse as a valid dd/MM/yyyy date is dropped, and the edit keeps its date.
  if (const QDate date = QDate::fromString(*text, kDateFormat); date.isValid()) edit->setDate(date);
}

void saveFileName(QObject* o, const QString&, const std::string& name, Values& out) {
  addText(out, name, o->property("fileName").toString());
}

void restoreFileName(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  if (const auto text = readText(key, name)) o->setProperty("fileName", *text);
}

void saveValue(QObject* o, const QString&, const std::string& name, Values& out) {
  if (auto* spin = qobject_cast<QSpinBox*>(o))
    addInt(out, name, spin->value());
  else if (auto* spin = qobject_cast<QDoubleSpinBox*>(o))
    out.push_back({name, RegistryType::String, formatShortest(spin->value())});
}

void restoreValue(QObject* o, const QString&, const RegistryKey& key, const std::string& name) {
  if (auto* spin = qobject_cast<QSpinBox*>(o)) {
    if (const auto value = readInt(key, name)) spin->setValue(*value);
  } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(o)) {
    const auto text = key.readString(name);
    if (const auto value = text ? parseDouble(*text) : std::nullopt) spin->setValue(*value);
  }
}

// Only the first letter is lowered: "BackColor" becomes "backColor".
QByteArray qtPropertyName(const QString& property) {
  QString name = property;
  if (!name.isEmpty()) name[0] = name[0].toLower();
  return name.toUtf8();
}

void saveOther(QObject* o, const QString& property, const std::string& name, Values& out) {
  const QVariant value = o->property(qtPropertyName(property));
  // A value that is absent (an invalid variant) or cannot become text is not saved.
  if (value.isValid() && value.canConvert<QString>()) addText(out, name, value.toString());
}

void restoreOther(QObject* o, const QString& property, const RegistryKey& key, const std::string& name) {
  const QByteArray qtName = qtPropertyName(property);
  const QVariant current = o->property(qtName);
  const auto text = readText(key, name);
  // A property the object does not have is never created from the registry.
  if (!current.isValid() || !text) return;
  QVariant value(*text);
  // The stored text is converted to the current value's type; for example an int property gets
  // "12" as 12. When the conversion fails, the property is left as it is.
  if (value.convert(current.metaType())) o->setProperty(qtName, value);
}

// targetOf compares suffixes exactly, in this order, and falls back to the last entry with its
// empty suffix when none matches, so that entry must stay last.
constexpr Kind kKinds[] = {
    {"Text", saveText, restoreText},
    {"Lines.Strings", saveLines, restoreLines},
    {"Items.Strings", saveItems, restoreItems},
    {"ItemIndex", saveItemIndex, restoreItemIndex},
    {"Checked", saveChecked, restoreChecked},
    {"Date", saveDate, restoreDate},
    {"FileName", saveFileName, restoreFileName},
    {"Value", saveValue, restoreValue},
    {"", saveOther, restoreOther},
};

// A resolved entry: the child it names, the text after its first dot, and the Kind that handles
// it.
struct Target {
  QObject* object;
  QString property;
  const Kind* kind;
};

// "EdDirLPs.Text" names the control EdDirLPs of the form and its property Text.
std::optional<Target> targetOf(QWidget* form, const QString& entry) {
  // Only the first dot splits: "List.Items.Strings" gives control "List" and property
  // "Items.Strings". An entry with no dot (-1) or a leading dot (0) is skipped without a warning.
  const auto point = entry.indexOf('.');
  if (point <= 0) return std::nullopt;
  // findChild searches the form's whole tree of children by object name, not only its direct
  // children.
  QObject* object = form->findChild<QObject*>(entry.left(point));
  if (!object) {
    qWarning("FormSettings: %s n\u00e3o tem o controle %s",
             form->objectName().isEmpty() ? form->metaObject()->className() : qUtf8Printable(form->objectName()),
             qUtf8Printable(entry.left(point)));
    return std::nullopt;
  }
  const QString property = entry.mid(point + 1);
  // The search stops one short of the end, so when nothing matches find_if returns end() - 1,
  // which is the catch-all Kind itself.
  const Kind* kind = std::find_if(std::begin(kKinds), std::end(kKinds) - 1,
                                  [&property](const Kind& k) { return property == QLatin1String(k.suffix); });
  return Target{object, property, kind};
}

// ---- window position ------------------------------------------------------------

bool visibleOn(const QRect& window, const QRect& screen) {
  // Enough of it to take hold of with the mouse.
  const QRect shown = window.intersected(screen);
  // At least 32×16 pixels must lie on the screen, or the whole window when it is smaller. A
  // 300×200 window with 20 pixels of width on the screen does not count as visible.
  return shown.width() >= std::min(window.width(), 32) && shown.height() >= std::min(window.height(), 16);
}

QRect ontoAScreen(QRect window) {
  const auto screens = QGuiApplication::screens();
  // A window that is visible on any screen keeps its place, so a layout across several monitors
  // survives.
  for (const QScreen* s : screens)
    if (visibleOn(window, s->availableGeometry())) return window;
  const QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen the window comes back unchanged.
  if (!primary) return window;
  const QRect area = primary->availableGeometry();
  // Shrinking to the available area first keeps the clamp ranges below from being empty. With an
  // area 1920 wide from 0 and a window 800 wide at left 3000, left clamps to 1919 - 800 + 1 =
  // 1120.
  window.setWidth(std::min(window.width(), area.width()));
  window.setHeight(std::min(window.height(), area.height()));
  window.moveLeft(std::clamp(window.left(), area.left(), area.right() - window.width() + 1));
  window.moveTop(std::clamp(window.top(), area.top(), area.bottom() - window.height() + 1));
  return window;
}

}  // namespace

// The settings object is the form's child, so Qt deletes it with the form.
FormSettings::FormSettings(QWidget* form, QString registryKey, QStringList properties)
    : QObject(form), form_(form), key_(std::move(registryKey)), properties_(std::move(properties)) {}

void FormSettings::restore() {
  const auto key = RegistryKey::open(key_.toStdString());
  // When the key cannot be opened, neither the geometry nor any control is touched.
  if (!key) return;
  QRect window(form_->pos(), form_->size());
  const auto left = readInt(*key, "Left"), top = readInt(*key, "Top");
  const auto width = readInt(*key, "Width"), height = readInt(*key, "Height");
  // Position and size are each taken only when both of their values are present, and a size that
  // is not positive is ignored.
  if (left && top) window.moveTopLeft(QPoint(*left, *top));
  if (width && height && *width > 0 && *height > 0) window.setSize(QSize(*width, *height));
  window = ontoAScreen(window);
  form_->resize(window.size());
  form_->move(window.topLeft());

  // Each entry is restored on its own; an entry naming a missing control is warned about by
  // targetOf and skipped.
  for (const QString& entry : properties_)
    if (const auto target = targetOf(form_, entry))
      target->kind->restore(target->object, target->property, *key, entry.toStdString());
}

bool FormSettings::save() {
  // Cleared so that errorText() speaks only of this attempt; create() fills it when the key cannot
  // be made.
  error_.clear();
  auto key = RegistryKey::create(key_.toStdString(), error_);
  if (!key) return false;
  Values values;
  // Geometry is stored under Left, Top, Width and Height in the same key as the property entries,
  // where restore() reads it.
  addInt(values, "Left", form_->pos().x());
  addInt(values, "Top", form_->pos().y());
  addInt(values, "Width", form_->size().width());
  addInt(values, "Height", form_->size().height());
  for (const QString& entry : properties_)
    if (const auto target = targetOf(form_, entry))
      target->kind->save(target->object, target->property, entry.toStdString(), values);
  if (key->writeValues(values)) return true;
  // When writing fails, the key's own error text becomes the reason saveOrWarn shows.
  error_ = key->errorText();
  return false;
}

void FormSettings::saveOrWarn(const std::string& caption) {
  if (save()) return;
  // The warning names the registry key and the reason from error_.
  dialogs().showMessage(MessageKind::Warning, caption,
                        "As escolhas da janela não puderam ser guardadas em " + key_.toStdString() + ": " + error_);
}

}  // namespace platform
