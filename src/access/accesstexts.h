#pragma once

#include <QImage>
#include <QString>

namespace belvira {

/**
 * Every caption, label, column title and message of the access control and its windows, in
 * one tree of plain values. A window takes its group's texts each time it opens, so the
 * host may reword any of them before then. Texts with %s take a text, with %d a number
 * (see fillIn()). Line breaks are "\n".
 */
struct AccessTexts
{
    /** Message boxes of the store, the login and the password change. */
    struct Messages
    {
        /** Refusals of a new password. */
        struct PasswordChangeErrors
        {
            QString wrongCurrent; ///< current password typed wrong
            QString confirmationDiffers;
            QString newEqualsCurrent;
            QString required; ///< empty new password refused
            QString tooShort; ///< %d = minimum length
            QString weak;
        } passwordChange;

        QString autoLogonError;
        QString loginInvalid;
        QString firstStart; ///< the first administrator's login and password
        QString tooManyAttempts; ///< %d = allowed attempts
        QString passwordChanged;
        QString passwordEmpty; ///< %s = login
    } messages;

    /** The login dialog. */
    struct Login
    {
        QString windowCaption;
        QString labelUser;
        QString labelPassword;
        QString okButton;
        QString cancelButton;
        QImage topImage; ///< null: no strip
        QImage leftImage;
        QImage bottomImage;
    } login;

    /** The log viewer. */
    struct Log
    {
        QString windowCaption;
        QString heading;
        QString labelUser;
        QString labelDate;
        QString labelLevel;
        QString columnLevel;
        QString columnMessage;
        QString columnUser;
        QString columnDate;
        QString filterButton;
        QString deleteButton;
        QString confirmDelete;
        QString closeButton;
    } log;

    /** The user list. */
    struct UserList
    {
        QString windowCaption;
        QString heading;
        QString columnName;
        QString columnLogin;
        QString columnEmail;
        QString addButton;
        QString changeButton;
        QString deleteButton;
        QString confirmDelete; ///< %s = user name
        QString rightsButton;
        QString passwordButton;
        QString closeButton;
    } userList;

    /** The user editor. */
    struct UserEditor
    {
        QString windowCaption;
        QString headingAdd;
        QString headingChange;
        QString labelName;
        QString labelLogin;
        QString labelEmail;
        QString privilegedCheck;
        QString saveButton;
        QString cancelButton;
    } userEditor;

    /** The profile editor. */
    struct ProfileEditor
    {
        QString windowCaption;
        QString headingAdd;
        QString headingChange;
        QString labelName;
        QString saveButton;
        QString cancelButton;
    } profileEditor;

    /** The profile list. */
    struct ProfileList
    {
        QString windowCaption;
        QString heading;
        QString columnProfile;
        QString addButton;
        QString changeButton;
        QString deleteButton;
        QString confirmDelete; ///< %s = profile name
        QString closeButton;
    } profileList;

    /** The permission editor. */
    struct Permissions
    {
        QString windowCaption;
        QString headingUser;
        QString headingProfile;
        QString pageMenu;
        QString pageCommands;
        QString grantAllButton;
        QString denyAllButton;
        QString saveButton;
        QString cancelButton;
    } permissions;

    /** The password change of the logged-in user. */
    struct PasswordChange
    {
        QString windowCaption;
        QString heading;
        QString labelCurrent;
        QString labelNew;
        QString labelConfirm;
        QString saveButton;
        QString cancelButton;
    } passwordChange;

    /** The prompt that sets another user's password. */
    struct SetPassword
    {
        QString windowCaption; ///< %s = login
        QString label;
    } setPassword;

    /** The program's Turkish texts, with the login dialog's left picture. */
    static AccessTexts turkish();
};

/** text with its first %s or %d replaced by value. */
QString fillIn(const QString &text, const QString &value);
QString fillIn(const QString &text, int value);

/** The 50 × 24 picture on the left of the login dialog. */
QImage loginPicture();

} // namespace belvira
