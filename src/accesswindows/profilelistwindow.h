#pragma once

#include "accesslistwindow.h"

namespace belvira {

/**
 * The profile list "TCadPerfilForm": add, rename and delete profiles and open their rights.
 * Deleting a profile that users have asks first; they are then left without one.
 */
class ProfileListWindow : public AccessListWindow
{
    Q_OBJECT

public:
    /** openRights opens the permission editor for a profile of the list. */
    ProfileListWindow(UserControl &control, std::function<void(const UserRow &)> openRights,
        QWidget *parent = nullptr);

    /** The selected profile, or null on an empty list. */
    const UserRow *selectedProfile() const { return selectedRow(); }

private:
    QVector<UserRow> readRows() override;
    void showRow(int r, const UserRow &profile) override;
    void runEditor(const UserRow *profile) override;
    bool deleteRow(const UserRow &profile) override;
};

} // namespace belvira
