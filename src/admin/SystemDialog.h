#pragma once
#include "admin/data/SystemStore.h"
#include "platform/widgets/RecordDialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace k7::admin {

// frmSystem: the one settings row. Editable with the Change right, values
// shown read-only without it; the new values apply at the next sign-in.
class SystemDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // `rights` as the menu command left them (Change, Read, Print, Lock).
    explicit SystemDialog(const QString& rights, QWidget* parent = nullptr);

    bool isEditable() const { return m_editable; }
    bool changed() const { return m_changed; }
    // The values as the controls show them, over what was loaded; a
    // reminder-day box that does not read whole is refused naming it.
    Result<SystemValues> values() const;
    bool save();

    QLineEdit* field(int index) const { return m_fields[size_t(index)]; }
    QRadioButton* displayOption(int i) const { return m_display[size_t(i)]; }
    QRadioButton* upperOption(int i) const { return m_upper[size_t(i)]; }
    QRadioButton* messageOption(int i) const { return m_message[size_t(i)]; }
    QComboBox* minuteList() const { return m_minute; }
    QCheckBox* mailCheck() const { return m_mailCheck; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    // Closing never asks: 取消, Esc and the close box drop what was changed.
    bool hasUnsavedChanges() const override { return false; }

private:
    void build();
    void load();
    void showValues(const SystemValues& v);
    void showNoRow();
    void updateMailAuthBoxes();
    void setReadOnly(bool everything);
    // The message of a refused value, its box's page in front and the box focused.
    void refuse(const StoreError& error);

    SystemValues m_loaded;
    bool m_editable = true;
    bool m_changed = false;
    bool m_loading = false;
    QTabWidget* m_tabs = nullptr;
    std::array<QGroupBox*, 5> m_frames{};
    std::array<QRadioButton*, 2> m_display{}, m_upper{}, m_message{};
    QComboBox* m_minute = nullptr;
    // Boxes by their index: 0-5 captions, 6 login, 7 password, 8 address,
    // 9 server, 14 last-airing days, 15 first-airing days (10-13 unused).
    std::array<QLineEdit*, 16> m_fields{};
    QCheckBox* m_mailCheck = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace k7::admin
