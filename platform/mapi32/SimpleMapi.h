#pragma once

#include <cstdint>

// The part of the Simple MAPI C interface that the senders use: the message, recipient and file
// descriptions and MAPISendMail, with the field order and widths of that interface (its ULONG is
// 32 bits wide, its handles pointer-sized). Our mapi32 library implements it; the MAPI sender
// fills it.
namespace SimpleMapi {

using ULong = std::uint32_t;
using Handle = std::uintptr_t;

constexpr ULong recipientTo = 1;    // recipient class of a primary recipient
constexpr ULong dialog = 0x8;       // send flag: let the user edit the message first
constexpr ULong positionNone = ~0u; // file position: not placed in the note text

// Results of MAPISendMail (those the senders tell apart, and those our library returns).
constexpr ULong success = 0;
constexpr ULong userAbort = 1;
constexpr ULong failure = 2;
constexpr ULong tooManyFiles = 9;
constexpr ULong attachmentNotFound = 11;
constexpr ULong badRecipientType = 15;
constexpr ULong invalidMessage = 17;
constexpr ULong invalidRecipients = 25;

} // namespace SimpleMapi

extern "C" {

struct MapiRecipDesc
{
    SimpleMapi::ULong ulReserved;
    SimpleMapi::ULong ulRecipClass;
    char* lpszName;
    char* lpszAddress; // "SMTP:" and the address
    SimpleMapi::ULong ulEIDSize;
    void* lpEntryID;
};

struct MapiFileDesc
{
    SimpleMapi::ULong ulReserved;
    SimpleMapi::ULong flFlags;
    SimpleMapi::ULong nPosition;
    char* lpszPathName; // the file to attach
    char* lpszFileName; // the name the recipient sees
    void* lpFileType;
};

struct MapiMessage
{
    SimpleMapi::ULong ulReserved;
    char* lpszSubject;
    char* lpszNoteText;
    char* lpszMessageType;
    char* lpszDateReceived;
    char* lpszConversationID;
    SimpleMapi::ULong flFlags;
    MapiRecipDesc* lpOriginator;
    SimpleMapi::ULong nRecipCount;
    MapiRecipDesc* lpRecips;
    SimpleMapi::ULong nFileCount;
    MapiFileDesc* lpFiles;
};

typedef SimpleMapi::ULong (*MapiSendMailFunction)(SimpleMapi::Handle session, std::uintptr_t uiParam,
                                                  MapiMessage* message, SimpleMapi::ULong flags,
                                                  SimpleMapi::ULong reserved);

} // extern "C"
