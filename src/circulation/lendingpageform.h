#pragma once

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace belvira {

class DBMemo;
class DBText;
class Dataset;
class LibraryData;

/**
 * The controls of the lending page, built and laid out on the page with their names, hints
 * and bound fields; LendingPage gives them their behaviour. Kept apart so that the page's
 * look and its lending rules change independently, like a form made in a designer.
 */
class LendingPageForm
{
public:
    /** Builds the controls on page, the details bound to data's shared queries. */
    void setupUi(QWidget *page, LibraryData &data);

    QTabWidget *tabs = nullptr;
    QLineEdit *memberBox = nullptr; ///< Edit3
    QToolButton *findMember = nullptr; ///< SpeedButton1
    DBText *memberNumber = nullptr; ///< DBText20
    DBText *memberName = nullptr; ///< DBText16
    DBMemo *memberNote = nullptr; ///< DBMemo2 (hidden)
    QLineEdit *lendBox = nullptr; ///< Edit2
    QToolButton *clearLend = nullptr; ///< SpeedButton2
    QLabel *lentOn = nullptr; ///< Label26
    QLabel *dueOn = nullptr; ///< Label27
    QPushButton *lendButton = nullptr; ///< Button1
    QPushButton *holdButton = nullptr; ///< BtnAyirt
    QLineEdit *returnBox = nullptr; ///< Edit5
    QToolButton *clearReturn = nullptr; ///< SpeedButton3
    DBText *borrowerNumber = nullptr; ///< DBText14
    DBText *borrowerName = nullptr; ///< DBText13
    QPushButton *returnButton = nullptr; ///< Button2
    QList<DBText *> lendDetails; ///< the book on the shelf (Query1)
    QList<DBText *> returnDetails; ///< the loan (QOdunc), with the borrower

private:
    QWidget *createLendGroup(QWidget *parent, LibraryData &data);
    QWidget *createReturnGroup(QWidget *parent, LibraryData &data);
    QWidget *createLendDetails(QWidget *parent, LibraryData &data);
    QWidget *createReturnDetails(QWidget *parent, LibraryData &data);
    static DBText *addDataRow(QWidget *group, const QString &caption, const QString &name,
        Dataset *dataset, const QString &field);
};

} // namespace belvira
