#pragma once

#include <QDialog>

class QLineEdit;

namespace belvira {

struct LocalSettings;

/**
 * "Okul / Sınıf Bilgileri": the school, the class, the head teacher and the person in charge
 * of the library. Made once at start; its fields are the live values, read by the main
 * window's caption and the printed lists. It writes nothing itself: the main window keeps
 * the values in Belvira.ini (see LocalSettings).
 */
class SchoolInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SchoolInfoWindow(QWidget *parent = nullptr);

    QString schoolName() const; ///< "Okulu :"
    QString className() const; ///< "Sınıfı :"
    QString principal() const; ///< "Okul Müdürü :"
    QString librarian() const; ///< "Belvira Sorumlusu :"

    void setSchoolName(const QString &text);
    void setClassName(const QString &text);
    void setPrincipal(const QString &text);
    void setLibrarian(const QString &text);

    /** Takes the four texts of settings. */
    void loadFrom(const LocalSettings &settings);
    /** Puts the four texts into settings, leaving its other values alone. */
    void storeTo(LocalSettings &settings) const;

private:
    QLineEdit *addField(const QString &objectName, const QString &initialText);

    QLineEdit *m_school = nullptr;
    QLineEdit *m_class = nullptr;
    QLineEdit *m_principal = nullptr;
    QLineEdit *m_librarian = nullptr;
};

} // namespace belvira
