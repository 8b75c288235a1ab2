#pragma once

#include "platform/Permissions.h"

/** The desktop's answers about keys and the microphone, fixed by the test. */
class FixedPermissions final : public platform::PermissionProvider
{
public:
    explicit FixedPermissions (bool keys, int microphone = 0) : keysAllowed (keys), microphoneStatus (microphone) {}

    bool canListenToKeys() override { return keysAllowed; }
    int microphoneAuthorisation() override { return microphoneStatus; }

private:
    bool keysAllowed;
    int microphoneStatus;
};
