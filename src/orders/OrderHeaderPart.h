#pragma once
#include "orders/OrderPart.h"
#include "orders/data/OrderDocument.h"
#include "platform/money/TypedNumber.h"

#include <QDate>
#include <QHash>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace orders {

struct MediaTypeChoice;

// The header page's controls. The object names are the ones tests, the
// road test and screen readers find them by.
struct OrderHeaderControls {
    QLineEdit* orderId = nullptr;         // txtField_0
    QLineEdit* groupId = nullptr;         // txtField_1
    QLineEdit* client = nullptr;          // txtField_2
    QLineEdit* product = nullptr;         // txtField_3
    QLineEdit* market = nullptr;          // txtField_4
    QLineEdit* ae = nullptr;              // txtField_5
    QLineEdit* buyer = nullptr;           // txtField_6
    QLineEdit* contractNo = nullptr;      // txtField_7
    QLineEdit* contractRemark = nullptr;  // txtField_8, hidden
    QLineEdit* adComm = nullptr;          // txtField_9
    QLineEdit* agencyComm = nullptr;      // txtField_10
    QLineEdit* tax = nullptr;             // txtField_11
    QLineEdit* projectCode = nullptr;     // txtField_12
    QLineEdit* vendor = nullptr;          // txtField_13
    QPlainTextEdit* remark = nullptr;     // txtField_14
    QPlainTextEdit* orderRemark = nullptr;  // txtField_15
    QLineEdit* payRemark = nullptr;       // txtField_16
    QLineEdit* contractAmount = nullptr;  // txtField_17, computed
    QLineEdit* discount = nullptr;        // txtField_18
    QLineEdit* total = nullptr;           // txtField_19, computed
    QLineEdit* clientCode = nullptr;      // txtField_20
    QLineEdit* grps = nullptr;            // txtField_21, computed
    QLineEdit* spots = nullptr;           // txtField_22, computed
    QLineEdit* quoteRemark = nullptr;     // txtField_23, hidden

    QComboBox* mediaType = nullptr;        // cboField_0
    QComboBox* orderClass = nullptr;       // cboField_1
    QComboBox* salesType = nullptr;        // cboField_2
    QComboBox* systemMediaType = nullptr;  // cboField_3, hidden

    QDateEdit* periodStart = nullptr;       // dtpDate_0
    QDateEdit* periodEnd = nullptr;         // dtpDate_1
    QDateEdit* signedDate = nullptr;        // dtpDate_2
    QDateEdit* sentDate = nullptr;          // dtpDate_3
    QDateEdit* receivedDate = nullptr;      // dtpDate_4
    QDateEdit* paymentDeadline = nullptr;   // dtpDate_5
    QDateEdit* bookingDeadline = nullptr;   // dtpDate_6
    QDateEdit* materialDeadline = nullptr;  // dtpDate_7
    // The ticks of the optional deadlines (dtpDate_5_set .. dtpDate_7_set).
    QCheckBox* paymentDeadlineSet = nullptr;
    QCheckBox* bookingDeadlineSet = nullptr;
    QCheckBox* materialDeadlineSet = nullptr;

    QCheckBox* contractSent = nullptr;      // chkFlag_0
    QCheckBox* contractReceived = nullptr;  // chkFlag_1
    QCheckBox* contractSigned = nullptr;    // chkFlag_2
    QCheckBox* taxAd = nullptr;             // chkTax_0
    QCheckBox* taxMedia = nullptr;          // chkTax_1

    // The look-up buttons beside their boxes (cmdHelp_0 .. cmdHelp_5).
    QPushButton* clientHelp = nullptr;
    QPushButton* productHelp = nullptr;
    QPushButton* marketHelp = nullptr;
    QPushButton* aeHelp = nullptr;
    QPushButton* buyerHelp = nullptr;
    QPushButton* vendorHelp = nullptr;

    // Every single-line box, in entry order.
    std::vector<QLineEdit*> lineEdits() const;
    std::vector<QPushButton*> helpButtons() const;
    std::vector<QDateEdit*> dates() const;
};

// The order's header: client, product, market, people, period, contract
// marks and dates, commissions, tax, remarks and the totals it shows.
class OrderHeaderPart : public OrderPart {
    Q_OBJECT
public:
    explicit OrderHeaderPart(OrderEditor& window);

    // Lays the header out in `form` on `page`.
    void build(QWidget* page, QGridLayout* form);
    // Defaults of a new order: the period around `today`, the choice lists.
    void init(const QDate& today, const std::vector<MediaTypeChoice>& mediaTypes, const QStringList& salesTypes);
    // Selects the media type by its list position without asking.
    void selectMediaType(int index);
    int mediaTypeIndexOf(const QString& mediaType) const;

    void fill();
    // The controls into the document's header.
    void read();
    void showTotals();
    void showOrderId();
    void lock();
    // Hides the client-price totals and leaves their boxes empty from then
    // on; the discount is no longer read from its box.
    void hideClientTotals();
    // Where a refused save puts the focus.
    QWidget* controlFor(const QString& field) const;
    // The typed numbers read whole: false after telling the first that does
    // not read, its box in focus.
    bool checkNumbers();

    const OrderHeaderControls& controls() const { return m_c; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickClient();
    void pickProduct();
    void pickMarket();
    void pickUser(QLineEdit* box);
    void pickVendor();
    void mediaTypeChosen(int index);
    void percentLeft(QLineEdit* box, const QString& name);
    void discountLeft();
    void periodLeft(QDateEdit* edited, bool start);
    void taxToggled();
    bool isMoneyBox(const QLineEdit* box) const;
    // What a money box shows of the stored order as loaded (none for a new
    // order): handed on as it is while the box still shows it so.
    std::optional<k7::StoredNumber> storedIn(const QLineEdit* box) const;

    OrderHeaderControls m_c;
    int m_mediaIndex = -1;
    bool m_clientTotalsHidden = false;
    // What a money box held when it took the focus, to compare on leaving.
    QHash<const QLineEdit*, QString> m_remembered;
    QDate m_startKept;
    QDate m_endKept;
};

} // namespace orders
