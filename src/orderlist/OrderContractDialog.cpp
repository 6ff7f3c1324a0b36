/*
 * Edits the contract data of one order as a RecordDialog: a number, a remark and three milestones.
 * Each milestone is shown as a flag box, a box telling whether a date is set, and a date editor.
 * The constructor lays out and tracks the widgets, then loads the contract through ContractStore
 * inside a Loading scope, so the date handlers ignore the programmatic changes. edited() rebuilds
 * a Contract from the widgets. saveRecord gives the store both the contract as read and the edited
 * one, then takes the edited one as the new read state.
 */
#include "orderlist/OrderContractDialog.h"
#include "platform/widgets/DateEdit.h"

#include "platform/money/Money.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordBinding.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::orderlist {

OrderContractDialog::OrderContractDialog(const QString& orderId, QWidget* parent)
    : ui::RecordDialog(RecordRequest::edit(orderId), parent), m_orderId(orderId)
{
    setObjectName(QStringLiteral("frmOrderContract"));
    setWindowTitle(QStringLiteral("订单合同信息"));
    auto* form = new QGridLayout;
    auto* numberLabel = new QLabel(QStringLiteral("合同编号:"));
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("txtField_1"));
    m_number->setAccessibleName(QStringLiteral("合同编号"));
    ui::limitToColumn(m_number, contractColumns().column(QStringLiteral("Contract_No"))->type);
    numberLabel->setBuddy(m_number);
    form->addWidget(numberLabel, 0, 0);
    form->addWidget(m_number, 0, 1);
    // Controls 0 sent, 1 received, 2 signed; laid out signed, sent, received.
    const char* captions[] = {"合同递出:", "合同收到:", "合同已签:"};
    // Each editor starts at the session's day; if that text does not parse as yyyyMMdd, the system
    // date is used.
    const QDate today = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd"));
    // Row and column of each milestone box, indexed like the controls: sent at row 1 column 0,
    // received at row 1 column 2, signed at row 0 column 2, each spanning two columns.
    const int place[3][2] = {{1, 0}, {1, 2}, {0, 2}};
    for (int i = 0; i < 3; ++i) {
        m_flag[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        m_flag[i]->setObjectName(QStringLiteral("chkFlag_%1").arg(i));
        m_hasDate[i] = new QCheckBox;
        m_hasDate[i]->setObjectName(QStringLiteral("dtpCheck_%1").arg(i));
        // chopped(1) drops the caption's trailing colon before 日期 is appended.
        m_hasDate[i]->setAccessibleName(QString::fromUtf8(captions[i]).chopped(1) + QStringLiteral("日期"));
        m_date[i] = new k7::ui::DateEdit(today.isValid() ? today : QDate::currentDate());
        m_date[i]->setObjectName(QStringLiteral("dtpDate_%1").arg(i));
        m_date[i]->setDisplayFormat(fmt::DateDisplay);
        m_date[i]->setCalendarPopup(true);
        m_date[i]->setAccessibleName(QString::fromUtf8(captions[i]).chopped(1) + QStringLiteral("日期"));
        auto* box = new QHBoxLayout;
        box->addWidget(m_flag[i]);
        box->addWidget(m_hasDate[i]);
        box->addWidget(m_date[i], 1);
        form->addLayout(box, place[i][0], place[i][1], 1, 2);
        // Unchecking a flag disables its date controls and clears the date-set box, so date(i)
        // then yields an empty string.
        connect(m_flag[i], &QCheckBox::toggled, this, [this, i](bool on) {
            m_date[i]->setEnabled(on);
            m_hasDate[i]->setEnabled(on);
            if (!on)
                m_hasDate[i]->setChecked(false);  // a cleared milestone keeps no date
        });
        // Picking a date by hand sets the date-set box and the flag, and the flag's toggle handler
        // then enables the controls. During loading this is skipped, so the loaded flags stay as
        // stored.
        connect(m_date[i], &QDateEdit::dateChanged, this, [this, i] {
            if (isLoading())
                return;
            m_hasDate[i]->setChecked(true);
            m_flag[i]->setChecked(true);
        });
    }
    auto* remarkLabel = new QLabel(QStringLiteral("备注:"));
    m_remark = new QPlainTextEdit;
    m_remark->setObjectName(QStringLiteral("txtField_0"));
    remarkLabel->setBuddy(m_remark);
    m_remark->setAccessibleName(QStringLiteral("备注"));
    ui::limitToColumn(m_remark, contractColumns().column(QStringLiteral("Contract_Remark"))->type);
    form->addWidget(remarkLabel, 2, 0, Qt::AlignTop);
    form->addWidget(m_remark, 2, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(recordButtons());
    track({m_number, m_remark, m_flag[0], m_flag[1], m_flag[2], m_hasDate[0], m_hasDate[1], m_hasDate[2], m_date[0],
           m_date[1], m_date[2]});

    Loading loading(*this);
    ContractStore store(Session::current().db(), UserContext::fromSession(Session::current()));
    auto c = store.load(orderId);
    // A missing contract shows no message, but any other failure does. Either way OK is hidden,
    // cancel reads 关闭 and m_found stays false.
    if (!c) {
        if (c.error().kind != StoreError::Kind::Missing)
            showError(c.error());
        okButton()->hide();
        cancelButton()->setText(QStringLiteral("关闭"));
        return;
    }
    m_found = true;
    m_read = *c;
    m_number->setText(c->number);
    m_remark->setPlainText(c->remark);
    const bool flags[3] = {c->sentFlag, c->receivedFlag, c->signedFlag};
    const QString dates[3] = {c->sentDate, c->receivedDate, c->signedDate};
    for (int i = 0; i < 3; ++i) {
        m_flag[i]->setChecked(flags[i]);
        // Enabled state is set directly because setChecked(false) on an already unchecked box
        // emits no toggled, which would leave the date controls enabled.
        m_date[i]->setEnabled(flags[i]);
        m_hasDate[i]->setEnabled(flags[i]);
        setDate(i, dates[i]);
    }
    // The loaded values count as unchanged.
    setChanged(false);
}

void OrderContractDialog::setDate(int i, const QString& yyyymmdd)
{
    // An empty or unparsable string leaves the date-set box unchecked and the editor at its
    // default date.
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    m_hasDate[i]->setChecked(d.isValid());
    if (d.isValid())
        m_date[i]->setDate(d);
}

QString OrderContractDialog::date(int i) const
{
    // An unchecked date-set box yields an empty string even though the editor still shows a date.
    return m_hasDate[i]->isChecked() ? m_date[i]->date().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("");
}

Contract OrderContractDialog::edited() const
{
    Contract c;
    c.number = m_number->text();
    c.remark = m_remark->toPlainText();
    c.sentFlag = m_flag[0]->isChecked();
    c.receivedFlag = m_flag[1]->isChecked();
    c.signedFlag = m_flag[2]->isChecked();
    c.sentDate = date(0);
    c.receivedDate = date(1);
    c.signedDate = date(2);
    return c;
}

QWidget* OrderContractDialog::firstField() const { return m_number; }

bool OrderContractDialog::saveRecord(QString& key)
{
    ContractStore store(Session::current().db(), UserContext::fromSession(Session::current()));
    const Contract c = edited();
    // m_read, the values last read or saved, goes to the store next to the edited values.
    if (Status s = store.save(m_orderId, m_read, c); !s) {
        showError(s.error());
        return false;
    }
    // After success the saved values become the read state for the next save, and key is the order
    // id.
    m_read = c;
    key = m_orderId;
    return true;
}

} // namespace k7::orderlist
