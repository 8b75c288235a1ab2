// Life cycle, public operations and accessors of the engine.
#include "engine/mfi.h"

#include <algorithm>
#include <cstring>

mfi::mfi() { Reset(); }

mfi::~mfi() = default;

// Each reset increments m_generation. Handlers save this value before a call that might reset the
// link, and stop working on their packet when it has changed.
void mfi::Reset()
{
    ++m_generation;
    m_productIndex = 0;
    m_lastConnState = 0;
    m_linkState = 0;
    m_detectCount = 0;
    m_identCount = 0;
    m_state = MFI_STATE_DETECT;
    m_startFlag = true;
    m_bytesMissing = 0;
    m_bytesGathered = 0;
    m_announced = 0;
    m_updateProgress = 0;
    m_mic48V = 0;
    m_fastFlag = 1;
    m_seq = 1;
    m_peerAck = 0;
    // Clearing the last report means a report repeated from before the reset is taken again
    // instead of being dropped as a repeat.
    m_previous.fill (0);
    // A packet built before the reset belongs to the old connection.
    m_outLen = 0;
    // The kept advanced and P37 blocks, the run base and the environment are not cleared here, so
    // they survive a reset.
    m_devName.clear();
    m_devModel.clear();
    m_devSerial.clear();
    m_devFirmware.clear();
    m_devHardware.clear();
    m_cpName.clear();
    m_peerName.clear();
    m_peerModel.clear();
    m_peerFirmware.clear();
    m_peerHardware.clear();
    m_peerSerial.clear();
    m_dspVersion.clear();
}

// Each ControlTo method checks its input first, and a refused block leaves both stored copies and
// the state unchanged. The kept copy is the one GetAdvancedPara returns.
void mfi::ControlToAdvanced (const AdvancedPara& block)
{
    if (ValidateAdvancedBlock (block) != 0)
        return;
    m_outAdvanced = block;
    m_keptAdvanced = block;
    StepTo (MFI_STATE_SET_ADVANCED);
}

void mfi::ControlToP37Setting (const P37Setting& setting)
{
    // All three parts must pass. One bad part refuses the whole setting, including the parts that
    // are valid.
    if (ValidateEqBlock (RevEqOf (setting)) != 0 || ValidateEqBlock (EchoEqOf (setting)) != 0 || ValidateMicBlock (MicOf (setting)) != 0)
        return;
    m_outP37 = setting;
    m_keptP37 = setting;
    StepTo (MFI_STATE_SET_P37_REB);
}

void mfi::ControlToP37Settingreb (const P37Reb& reb)
{
    if (ValidateEqBlock (EqOfReb (reb)) != 0)
        return;
    // Only the reb part is merged into both full settings; the echo and mic parts keep their
    // current values.
    PutReb (m_outP37, reb);
    PutReb (m_keptP37, reb);
    StepTo (MFI_STATE_SET_P37_REB_ONLY);
}

void mfi::ControlToP37SettingEcho (const P37Echo& echo)
{
    if (ValidateEqBlock (EqOfEcho (echo)) != 0)
        return;
    PutEcho (m_outP37, echo);
    PutEcho (m_keptP37, echo);
    StepTo (MFI_STATE_SET_P37_ECHO_ONLY);
}

void mfi::ControlToP37SettingMic (const P37Mic& mic)
{
    if (ValidateMicBlock (mic) != 0)
        return;
    PutMic (m_outP37, mic);
    PutMic (m_keptP37, mic);
    StepTo (MFI_STATE_SET_P37_MIC_ONLY);
}

void mfi::ControlToSaveP37Setting() { StepTo (MFI_STATE_SAVE_P37_SETTING); }

void mfi::ControlToEnv (std::uint8_t environment)
{
    // Only environments 0 to 3 are taken; 4 or more is ignored.
    if (environment > 3)
        return;
    m_env = environment;
    StepTo (MFI_STATE_SET_ENV);
}

void mfi::ControlToDefault (std::uint8_t first, std::uint8_t second)
{
    // Only the exact pair (6, 0) starts the step; any other pair is dropped.
    if (first != 6 || second != 0)
        return;
    StepTo (MFI_STATE_SET_DEFAULT);
}

void mfi::ControlToMic48V()
{
    m_mic48V = 1;
    StepTo (MFI_STATE_SET_MIC48V);
}

void mfi::ControlToGetRunBase() { StepTo (MFI_STATE_GET_RUN_BASE); }

// Returns 1 when the values equal the stored run base, in which case nothing is sent, or when they
// are accepted. Returns 0 when any value is outside 1 to 25; for example {1,2,3,4,5,6,26} returns
// 0 and keeps the old run base. Equality is checked before the range.
int mfi::ControlToRunBase (const std::array<std::uint8_t, 7>& values)
{
    if (values == m_runBase)
        return 1;
    for (std::uint8_t v : values)
        if (v < 1 || v > 25)
            return 0;
    m_runBase = values;
    StepTo (MFI_STATE_SET_RUN_BASE);
    return 1;
}

void mfi::GetP37Setting()
{
    // Builds the request packet right away in the outgoing buffer, without going through the state
    // steps, and replaces any packet that was waiting there.
    const std::uint8_t request[] = { 0x27, 0x01 };
    SendPayload (request, sizeof request);
}

// The destination must hold m_keptAdvanced.size() bytes; a null destination is skipped.
void mfi::GetAdvancedPara (std::uint8_t* destination22) const
{
    if (destination22 != nullptr)
        std::memcpy (destination22, m_keptAdvanced.data(), m_keptAdvanced.size());
}

void mfi::CopyKeptP37Setting (std::uint8_t* destination98) const
{
    if (destination98 != nullptr)
        std::memcpy (destination98, m_keptP37.data(), m_keptP37.size());
}

namespace
{
void CopyUpdateText (char* destination, const std::string& text)
{
    if (destination == nullptr)
        return;
    // The whole field is zeroed and at most kMfiUpdateTextSize - 1 characters are copied, so the
    // copy always ends in a zero even when the text is longer.
    std::memset (destination, 0, kMfiUpdateTextSize);
    std::memcpy (destination, text.data(), std::min (text.size(), kMfiUpdateTextSize - 1));
}
} // namespace

void mfi::GetUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved) const
{
    if (progress != nullptr)
        *progress = static_cast<std::uint16_t> (m_updateProgress);
    CopyUpdateText (firmware64, m_devFirmware);
    CopyUpdateText (hardware64, m_devHardware);
    if (reserved != nullptr)
        *reserved = 0;
}

void mfi::GetRunBaseData (std::uint8_t* destination10) const
{
    if (destination10 == nullptr)
        return;
    // Layout: bytes 0 and 1 are zero, the seven run-base values fill bytes 2 to 8, and byte 9
    // stays zero.
    std::memset (destination10, 0, 10);
    std::memcpy (destination10 + 2, m_runBase.data(), m_runBase.size());
}
