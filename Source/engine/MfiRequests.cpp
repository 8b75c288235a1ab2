// The request state machine: one step per state, the acknowledgement transitions.
#include "engine/MfiSinks.h"
#include "engine/mfi.h"

#include <cstring>

namespace
{
// Counted per DETECT step. The eleventh step still sends its detect request and then moves to
// START_IDENT. Reaching SYNC zeroes the count.
constexpr int kDetectAttempts = 11;
// Each entry into START_IDENT zeroes the counter, so ten StartIdentification requests go out. The
// eleventh step raises the identification timeout instead.
constexpr int kIdentificationAttempts = 10;
constexpr std::uint8_t kMaxRunBaseValue = 25;
} // namespace

// Sends one vendor payload: the head bytes, then count bytes copied from block. Head-only requests
// pass nullptr with count 0, which skips the copy. Head size plus count must fit in
// kMfiMaxVendorBytes; SET_P37_ECHO, for example, sends 2 + 32 = 34 bytes.
void mfi::SendVendor (std::initializer_list<std::uint8_t> head, const std::uint8_t* block, int count)
{
    std::uint8_t vendor[kMfiMaxVendorBytes] = {};
    int at = 0;
    for (std::uint8_t b : head)
        vendor[at++] = b;
    if (count > 0)
        std::memcpy (vendor + at, block, static_cast<std::size_t> (count));
    SendPayload (vendor, at + count);
}

// Sends the head 3B 00 02, a count byte, then the leading m_runBase values. It stops after seven
// values or at the first value above 25. For example, values 3, 10, 30 give count 2 and a 6-byte
// payload. The count byte is written only after the loop, because only then is it known.
void mfi::BuildSetRunBase()
{
    std::uint8_t vendor[4 + 7] = { 0x3B, 0x00, 0x02, 0x00 };
    int count = 0;
    while (count < 7 && m_runBase[count] <= kMaxRunBaseValue)
    {
        vendor[4 + count] = m_runBase[count];
        ++count;
    }
    vendor[3] = static_cast<std::uint8_t> (count);
    SendPayload (vendor, 4 + count);
}

// Sends the request for the current m_state and, unless the state is IDLE, ends with an
// MFI_SEND_NOW raise. IDLE, the identification timeout and the two update reporting states return
// early and raise their own events instead.
void mfi::RunStep()
{
    using namespace mfi_sinks;
    switch (m_state)
    {
        case MFI_STATE_IDLE:
            return; // nothing to ask, nothing to raise

        case MFI_STATE_DETECT:
            Line ("mfiDecete");
            mfiDecete();
            if (++m_detectCount >= kDetectAttempts)
            {
                // No SYN came: identify without the link synchronisation (the answer still goes).
                Line ("mfiDecete timeout");
                m_state = MFI_STATE_START_IDENT;
                m_identCount = 0;
            }
            break;

        case MFI_STATE_SYNC:
            m_detectCount = 0;
            Line ("MFI SPS: -> SYNC -> iPodAckSync()");
            iPodAckSync (m_seq, m_peerAck);
            break;

        case MFI_STATE_START_IDENT:
            // Compared before the increment: counts 0 to 9 send, and count 10 takes the timeout
            // path.
            if (m_identCount++ < kIdentificationAttempts)
            {
                Line ("StartIdentification");
                StartIdentification (m_seq, m_peerAck);
            }
            else
            {
                Line ("StartIdentification timeout");
                // The receiver resets the engine and reconnects from inside this call, so
                // nothing of the engine is touched after it; send-now only if not idle then.
                Raise (MFI_EVENT_IDENT_TIMEOUT, 1);
                if (m_state != MFI_STATE_IDLE)
                    Raise (MFI_EVENT_SEND, MFI_SEND_NOW);
                // Returning skips the shared send-now at the end, which would otherwise raise it a
                // second time.
                return;
            }
            break;

        case MFI_STATE_IDENT_ACK:
            Line ("MFI SPS: -> IDENT_ACK -> IdentificationAccepted()");
            IdentificationAccepted (m_seq, m_peerAck);
            break;

        case MFI_STATE_START_EA:
            Line ("MFI SPS: -> START_EA -> StartEAProtocolSession()");
            StartEAProtocolSession (m_seq, m_peerAck);
            break;

        case MFI_STATE_GET_CP:
            Line ("MFI SPS: -> GET_CP -> iPodDataTransfer()");
            SendVendor ({ 0x0A }, nullptr, 0);
            break;

        case MFI_STATE_GET_LINK:
        {
            Line ("get link");
            const std::uint8_t request = 0x67;
            // The link query goes through SendPayload0C as a single byte, not behind a vendor
            // head. START_EA's acknowledgement leads here only for m_productIndex 2.
            SendPayload0C (&request, 1);
            break;
        }

        case MFI_STATE_GET_PARA:
            Line ("MFI SPS: -> GET_PARA -> getPara()");
            SendVendor ({ 0x02, 0x01 }, nullptr, 0);
            break;

        case MFI_STATE_SET_ADVANCED:
            Line ("MFI SPS: -> SET_ADVANCED -> SetAdvanced()");
            SendVendor ({ 0x04 }, m_outAdvanced.data(), kAdvancedParaSize);
            break;

        case MFI_STATE_SET_DEFAULT:
            Line ("set default");
            // The defaults overwrite the outgoing copy before it is sent, so m_outAdvanced holds
            // them afterwards and a later SET_ADVANCED resends them.
            m_outAdvanced = kDefaultAdvancedPara;
            SendVendor ({ 0x04 }, m_outAdvanced.data(), kAdvancedParaSize);
            break;

        // The chained and _ONLY states send identical bytes. OnAcknowledgement tells them apart:
        // the chained states go from reverb to echo to mic, while the _ONLY forms go idle.
        case MFI_STATE_SET_P37_REB:
        case MFI_STATE_SET_P37_REB_ONLY:
            Line ("MFI SPS: -> SET_P37_REB -> SetP37Reb()");
            SendVendor ({ 0x28, 0x01 }, m_outP37.data() + p37::kRebOffset, kP37RebSize);
            break;

        case MFI_STATE_SET_P37_ECHO:
        case MFI_STATE_SET_P37_ECHO_ONLY:
            Line ("MFI SPS: -> SET_P37_ECHO -> SetP37Echo()");
            SendVendor ({ 0x29, 0x01 }, m_outP37.data() + p37::kEchoOffset, kP37EchoSize);
            break;

        case MFI_STATE_SET_P37_MIC:
        case MFI_STATE_SET_P37_MIC_ONLY:
            Line ("MFI SPS: -> SET_P37_MIC -> SetP37Mic()");
            SendVendor ({ 0x2A, 0x01 }, m_outP37.data() + p37::kMicOffset, kP37MicSize);
            break;

        case MFI_STATE_SAVE_P37_SETTING:
            Line ("MFI SPS: -> SAVE_P37_SETTING -> SaveP37Setting()");
            SendVendor ({ 0x2F, 0x01 }, nullptr, 0);
            break;

        case MFI_STATE_SET_ENV:
            Line ("Set env");
            SendVendor ({ 0x2E, m_env, 0x00 }, nullptr, 0);
            break;

        case MFI_STATE_SET_MIC48V:
            Line ("SetMic48VFlag");
            SendVendor ({ 0x3C, static_cast<std::uint8_t> (m_mic48V & 0xFF) }, nullptr, 0);
            break;

        case MFI_STATE_GET_RUN_BASE:
            Line ("GetRunBase");
            SendVendor ({ 0x3A, 0x00, 0x00, 0x0A }, nullptr, 0);
            break;

        case MFI_STATE_SET_RUN_BASE:
            Line ("SetRunBase");
            BuildSetRunBase();
            break;

        case MFI_STATE_GET_TEXIAO_NAME:
            Line ("MFI SPS: -> GET_TEXIAO_NAME -> GetTexiaoName()");
            SendVendor ({ 0x23, 0x01 }, nullptr, 0);
            break;

        case MFI_STATE_GET_DSP_VERSION:
            Line ("GetDSPVersion");
            SendVendor ({ 0x24, 0x01 }, nullptr, 0);
            break;

        case MFI_STATE_GET_MIC_NAME:
            Line ("MFI SPS: -> GET_MIC_NAME -> GetMicName()");
            SendVendor ({ 0x26, 0x01 }, nullptr, 0);
            break;

        // Firmware-update states only log and report: this system builds no update packets.
        case MFI_STATE_UPDATE_UNLOCK:
            Line ("updateUnlock");
            break;
        case MFI_STATE_UPDATE_UNLOCK_CODE:
            Line ("updateUnlockCode");
            break;
        case MFI_STATE_UPDATE_SELECT:
            Line ("updateSelect");
            break;
        case MFI_STATE_UPDATE_START:
            Line ("updateStart");
            break;
        case MFI_STATE_UPDATE_ERASE:
            Line ("updateEarse");
            break;

        case MFI_STATE_UPDATE_PACKET:
            Line ("updatePacket");
            // Progress is per mille of the acknowledged count: 300 of 1200 gives 250. Widening to
            // 64 bits keeps m_updateAcked * 1000 from overflowing, and a zero total gives 0
            // instead of dividing.
            m_updateProgress =
                m_updateTotal == 0 ? 0 : static_cast<int> (static_cast<std::uint64_t> (m_updateAcked) * 1000u / m_updateTotal);
            Raise (MFI_EVENT_SEND, MFI_SEND_UPDATE_PROGRESS);
            return;

        case MFI_STATE_UPDATE_OVER:
            Line ("updateOver");
            m_updateProgress = 1000;
            Raise (MFI_EVENT_SEND, MFI_SEND_UPDATE_ALL_SENT);
            if (m_state != MFI_STATE_IDLE)
                Raise (MFI_EVENT_SEND, MFI_SEND_NOW);
            return;

        default:
            break; // a code that belongs to no state: nothing to build
    }
    // Steps that break out of the switch end here with a send-now, including the update states
    // that only log.
    if (m_state != MFI_STATE_IDLE)
        Raise (MFI_EVENT_SEND, MFI_SEND_NOW);
}

// The next request goes out within the same call as the acknowledgement that caused it.
void mfi::StepTo (std::uint8_t state)
{
    m_state = state;
    RunStep();
}

// The state that was current decides the move: SYNC goes to START_IDENT, IDENT_ACK to START_EA,
// and START_EA to GET_LINK or GET_CP. The chained P37 sets go from reverb to echo to mic. The
// listed setting states return to IDLE without sending, and any other state stays as it is.
void mfi::OnAcknowledgement()
{
    // The state before the acknowledgement decides; acknowledgement numbers are not matched.
    switch (m_state)
    {
        case MFI_STATE_SYNC:
            // Set directly rather than through StepTo, so the identification counter is zeroed
            // before the first attempt is sent.
            m_state = MFI_STATE_START_IDENT;
            m_identCount = 0;
            RunStep();
            break;
        case MFI_STATE_IDENT_ACK:
            StepTo (MFI_STATE_START_EA);
            break;
        case MFI_STATE_START_EA:
            // Product index 2 takes the link query and sets m_linkState to 1; any other index asks
            // for GET_CP.
            if (m_productIndex == 2)
            {
                m_linkState = 1;
                StepTo (MFI_STATE_GET_LINK);
            }
            else
                StepTo (MFI_STATE_GET_CP);
            break;
        case MFI_STATE_SET_P37_REB:
            StepTo (MFI_STATE_SET_P37_ECHO);
            break;
        case MFI_STATE_SET_P37_ECHO:
            StepTo (MFI_STATE_SET_P37_MIC);
            break;
        case MFI_STATE_SET_ADVANCED:
        case MFI_STATE_SET_RUN_BASE:
        case MFI_STATE_SET_P37_REB_ONLY:
        case MFI_STATE_SET_P37_ECHO_ONLY:
        case MFI_STATE_SET_P37_MIC_ONLY:
        case MFI_STATE_SET_ENV:
        case MFI_STATE_SAVE_P37_SETTING:
        case MFI_STATE_SET_P37_MIC:
        case MFI_STATE_SET_MIC48V:
        case MFI_STATE_SET_DEFAULT:
            m_state = MFI_STATE_IDLE;
            break;
        default:
            break;
    }
}
