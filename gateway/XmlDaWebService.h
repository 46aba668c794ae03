// The gateway's web service: records, operations and binding, read by soapcpp2 at build time.
// One definition gives the client proxy XmlDaWebServiceProxy and the server class
// XmlDaWebServiceService; nothing generated from it is committed.
//
// Conventions kept throughout:
// - Records and message elements carry no namespace prefix: everything inside the Body is
//   written unqualified.
// - Scalar attributes are declared required (always written); text attributes are optional
//   `char*` (absent = not written, empty string = written).
// - A member named like a type takes a trailing `_`, which the generator drops from the XML name.
// - Element classes are named `_Operation` so that the proxy and service methods keep the
//   operation names.
// - No schema defaults on attributes we send: an attribute equal to its default would be left out.

//gsoap ns1 service name:           XmlDaWebService
//gsoap ns1 service type:           XmlDaWebServiceSoap
//gsoap ns1 service namespace:      http://opcfoundation.org/webservices/XMLDA/1.0/
//gsoap ns1 schema namespace:       http://opcfoundation.org/webservices/XMLDA/1.0/
//gsoap ns1 service style:          document
//gsoap ns1 service encoding:       literal
//gsoap ns1 schema form:            unqualified

#import "stlvector.h"

// Declares the gateway's records ahead of their definitions, so that they can point to one another
// in any order. From here the definitions build up in layers: records, then one request and one
// response element per operation, then the same for OPC XML-DA, and last the operations that pair
// them. The number after a member is its minimum occurrence, `@` makes it an attribute, and a
// vector is a repeated element. Records read from a message belong to the context that read them
// and go when its data is freed.
class SystemTime;
class CRoot;
class Driver;
class Channels;
class Channel;
class Devices;
class Device;
class Tags;
class Tag;
class Conversion;
class Groups;
class Group;
class script;
class User;
class UserList;
class FirmWare;
class Memory;
class NetWorkList;
class NetWork;
class SerialPortList;
class SerialPort;
class AlarmItemList;
class AlarmItem;
class BrowserItemList;
class BrowserItem;
class HistoryQuery;
class HistoryItemList;
class HistoryItem;
class SQLQuery;
class TagList;

/******************************************************************************\
 * Gateway records
\******************************************************************************/

class SystemTime
{
public:
    // Both are written even when nobody set them; a time_t of 0 goes out as the start of 1970, not
    // as an absent attribute.
    @unsigned int UpdateInterval 1;
    @time_t DateTime 1;
    // Filled in by the toolkit with the context that owns the record; it is not written to the
    // message. The same member ends each class below.
    struct soap *soap;
};

// Top of the configuration tree: drivers hold channels, channels hold devices, and devices hold
// tags, directly or in groups. Plural classes such as Channels are wrapper elements around the
// repeated singular one.
class CRoot
{
public:
    // Repeated directly under the root, without a wrapper such as the ones channels and devices
    // have.
    std::vector<Driver*> Driver_ 0;
    // Uses the same Tags record as devices and groups, so code that walks tags has three places to
    // visit: here, Device and Group.
    Tags *Vars 0;
    script *script_ 0;
    @unsigned char WhichPort 1;
    @unsigned int DeviceID 1;
    @unsigned short Port 1;
    @bool EnablePort 1;
    @unsigned char ComPort 1;
    @unsigned int BaudRate 1;
    // 16 bits wide here but 8 in Channel, while parity is 8 bits here and 16 there; copying
    // between the two can cut a value, for example 256 to 0.
    @unsigned short DataBits 1;
    @unsigned char Paritybits 1;
    @unsigned char StopBits 1;
    @unsigned short FlowCtrl 1;
    @bool ShowASCII 1;
    @unsigned int UpdateInterval 1;
    @unsigned short TimeOut 1;
    struct soap *soap;
};

// One driver with its channels under a single Channels element; a null pointer leaves that element
// out, which differs from an empty Channels.
class Driver
{
public:
    Channels *Channels_ 0;
    @char *Name 0;
    @unsigned char PluginType 1;
    @char *PluginName 0;
    @unsigned short PollingTime 1;
    struct soap *soap;
};

// A wrapper with nothing but its repeated children; an empty vector gives an empty Channels
// element.
class Channels
{
public:
    std::vector<Channel*> Channel_ 0;
    struct soap *soap;
};

// Holds network settings (IP, Port) and serial settings (Baud, Parity and so on) side by side. The
// numbers are written in either case, so a zero there cannot be told from a value left unset.
class Channel
{
public:
    Devices *Devices_ 0;
    @char *Name 0;
    @char *IP 0;
    @unsigned short Port 1;
    @unsigned short TimeOut 1;
    @unsigned int Baud 1;
    @unsigned short Parity 1;
    @unsigned char DataBits 1;
    @unsigned char Stop 1;
    @unsigned char Flow 1;
    struct soap *soap;
};

// Wraps the devices of one channel as Channels wraps the channels of a driver.
class Devices
{
public:
    std::vector<Device*> Device_ 0;
    struct soap *soap;
};

// Tags can hang on the device itself and in its groups at once; a reader that looks at one of the
// two misses the rest.
class Device
{
public:
    Tags *Tags_ 0;
    Groups *Groups_ 0;
    @char *Name 0;
    // Text, unlike the numeric settings below it, so it can be absent and its spelling is kept as
    // sent.
    @char *StationID 0;
    @unsigned short WordMaxSpan 1;
    @unsigned short WordAdjacentSpan 1;
    @unsigned short BitMaxSpan 1;
    @unsigned short BitAdjacentSpan 1;
    @bool WordSwap 1;
    @unsigned short IntervalDelay 1;
    struct soap *soap;
};

// Shared wrapper for the root's Vars, a device and a group; a change to it alters all three places
// in the message.
class Tags
{
public:
    std::vector<Tag*> Tag_ 0;
    struct soap *soap;
};

// One data point with its register address, its access flags and an optional scaling record.
class Tag
{
public:
    // Nothing in the schema ties this to EnableScaling: the flag can be set while the element is
    // absent, and the reverse, so a reader has to check both.
    Conversion *Conversion_ 0;
    @char *ItemID 0;
    @char *ItemName 0;
    @unsigned short RegisterID 1;
    @char *RegisterName 0;
    @char *Address 0;
    @unsigned short DataType 1;
    @unsigned short ModbusType 1;
    // Signed, whereas RegisterID is an unsigned 16-bit number; the two do not share a range.
    @int ModbusAddr 1;
    // A number, not a bool as the flags below are, so it goes out as digits instead of true or
    // false.
    @unsigned short SaveToHistory 1;
    @char *Description 0;
    @bool Digital 1;
    @bool Writable 1;
    @bool EnableSubAddr 1;
    @unsigned char SubAddress 1;
    @bool EnableScaling 1;
    struct soap *soap;
};

// Two ranges as doubles, all four limits always written. A record left at its defaults has 0 for
// each limit, so the raw span is 0 and cannot be divided by.
class Conversion
{
public:
    @double MaxEngRange 1;
    @double MinEngRange 1;
    @double MaxRawRange 1;
    @double MinRawRange 1;
    struct soap *soap;
};

// Wraps the groups of one device; groups do not nest, since a Group holds tags and no further
// groups.
class Groups
{
public:
    std::vector<Group*> Group_ 0;
    struct soap *soap;
};

// A named set of tags inside a device, in the same Tags wrapper that the device uses for its
// ungrouped ones.
class Group
{
public:
    Tags *Tags_ 0;
    @char *Name 0;
    struct soap *soap;
};

// Mixes both forms: the source text is a child element, so its line breaks survive, while
// attribute values have theirs normalized by XML parsers.
class script
{
public:
    char *js 0;
    @char *language 0;
    @char *type 0;
    struct soap *soap;
};

// Used alone in the GetUser response and inside UserList in the add and delete requests. Password
// is an ordinary text attribute, so it appears in the message as given.
class User
{
public:
    @char *Name 0;
    @char *Password 0;
    @unsigned int Permission 1;
    struct soap *soap;
};

// Its children are named Items, not User; the add and delete requests give the outer element the
// name User.
class UserList
{
public:
    std::vector<User*> Items 0;
    struct soap *soap;
};

class FirmWare
{
public:
    @char *Name 0;
    @char *Version 0;
    struct soap *soap;
};

// Unsigned 32-bit figures without a unit in the schema; a value above 4294967295 does not fit.
class Memory
{
public:
    @unsigned int MemoryLoad 1;
    @unsigned int TotalPhys 1;
    @unsigned int UsedPhys 1;
    struct soap *soap;
};

class NetWorkList
{
public:
    std::vector<NetWork*> Items 0;
    struct soap *soap;
};

// Every setting is text, so an address that is not set can be left out. The odd spellings of the
// secondary entries are the attribute names on the wire and have to stay.
class NetWork
{
public:
    @char *Name 0;
    @char *IP 0;
    @char *Mask 0;
    @char *Gateway 0;
    @char *PrimaryDNS 0;
    @char *SecondardDNS 0;
    @char *PrimaryWINS 0;
    @char *SecondardWINS 0;
    struct soap *soap;
};

class SerialPortList
{
public:
    std::vector<SerialPort*> Items 0;
    struct soap *soap;
};

// Mode is a plain signed int rather than an enumeration, so the schema lets any number through.
class SerialPort
{
public:
    @char *Name 0;
    @int Mode 1;
    struct soap *soap;
};

class AlarmItemList
{
public:
    std::vector<AlarmItem*> Items 0;
    struct soap *soap;
};

// One alarm as attributes; ActiveTime is required, so an unset one reads as 1970.
class AlarmItem
{
public:
    @char *Source 0;
    @char *Message 0;
    @time_t ActiveTime 1;
    @unsigned int Severity 1;
    @char *ActorID 0;
    @char *Reserve 0;
    struct soap *soap;
};

class BrowserItemList
{
public:
    std::vector<BrowserItem*> Items 0;
    struct soap *soap;
};

// Describes an item for browsing and carries no value; DataType is free text here, not a qualified
// name as in the XML-DA types.
class BrowserItem
{
public:
    @char *ItemName 0;
    @char *DataType 0;
    @char *Unit 0;
    @char *Description 0;
    struct soap *soap;
};

// Asks for one item's values between two times. Both times are always sent, so an open end cannot
// be expressed by leaving one out.
class HistoryQuery
{
public:
    @char *ItemName 0;
    @time_t StartTime 1;
    @time_t EndTime 1;
    @int NumValues 1;
    @bool IncludeBounds 1;
    struct soap *soap;
};

// A flat list: values of several queries share it and are told apart by the ItemName each one
// carries.
class HistoryItemList
{
public:
    std::vector<HistoryItem*> Items 0;
    struct soap *soap;
};

// The value travels as text next to its DataType, and both are needed to turn it back into a
// number.
class HistoryItem
{
public:
    @char *ItemName 0;
    @char *DataType 0;
    @char *Value 0;
    @unsigned int Quality 1;
    @time_t TimeStamp 1;
    struct soap *soap;
};

// Carries an item and a time span but no SQL text; it is HistoryQuery without the count and the
// bounds flag.
class SQLQuery
{
public:
    @char *ItemName 0;
    @time_t StartTime 1;
    @time_t EndTime 1;
    struct soap *soap;
};

// A list of plain text elements named Items, the result of both history deletions.
class TagList
{
public:
    std::vector<char*> Items 0;
    struct soap *soap;
};

/******************************************************************************\
 * Elements of the gateway's own operations
\******************************************************************************/

class _GetSystemTime
{
public:
    // An operation without parameters still needs its own element class, because its name is the
    // Body element that selects the operation.
    struct soap *soap;
};

class _GetSystemTimeResponse
{
public:
    // A null pointer leaves the result element out, so a client has to test it even after a call
    // that reported no fault.
    SystemTime *GetSystemTimeResult 0;
    struct soap *soap;
};

class _SetSystemTime
{
public:
    // The two values sit on the request element itself, not in a SystemTime record as in the
    // response of GetSystemTime. Both go out each time, so whoever changes one must fill in the
    // other with the value to keep.
    @unsigned int UpdateInterval 1;
    @time_t DateTime 1;
    struct soap *soap;
};

// Empty on purpose of the format: success is the arrival of this element, failure a SOAP fault.
class _SetSystemTimeResponse
{
public:
    struct soap *soap;
};

class _GetConfigFile
{
public:
    struct soap *soap;
};

class _GetConfigFileResponse
{
public:
    // The whole configuration tree comes back in this one result; the operations declared here
    // have no counterpart that writes a CRoot back.
    CRoot *GetConfigFileResult 0;
    struct soap *soap;
};

class _SetCommand
{
public:
    @char *szFirmWare 0;
    // A bare number in the schema; its values are not enumerated here, so an unknown one is not
    // caught while the message is read.
    @unsigned int nActionID 1;
    struct soap *soap;
};

class _SetCommandResponse
{
public:
    struct soap *soap;
};

class _GetUser
{
public:
    struct soap *soap;
};

class _GetUserResponse
{
public:
    // A single user, whereas the add and delete requests take lists.
    User *GetUserResult 0;
    struct soap *soap;
};

class _AddUser
{
public:
    // Two levels of repetition: each User element is a list whose Items carry the users. Adding
    // one user takes one UserList with one User in it, written as an Items element inside a User
    // element.
    std::vector<UserList*> User_ 0;
    struct soap *soap;
};

class _AddUserResponse
{
public:
    struct soap *soap;
};

class _DeleteUser
{
public:
    // Same shape as in AddUser, with the complete User record, so Permission is written here too
    // although the request is a deletion.
    std::vector<UserList*> User_ 0;
    struct soap *soap;
};

class _DeleteUserResponse
{
public:
    struct soap *soap;
};

class _GetFirmWareInfo
{
public:
    struct soap *soap;
};

class _GetFirmWareInfoResponse
{
public:
    FirmWare *GetFirmWareInfoResult 0;
    struct soap *soap;
};

class _GetMemoryInfo
{
public:
    struct soap *soap;
};

class _GetMemoryInfoResponse
{
public:
    Memory *GetMemoryInfoResult 0;
    struct soap *soap;
};

class _GetNetWorkParameter
{
public:
    struct soap *soap;
};

class _GetNetWorkParameterResponse
{
public:
    // One list here, but a vector of lists in SetNetWorkParameter; to send back what was read, put
    // this list in as the vector's single entry.
    NetWorkList *GetNetWorkParameterResult 0;
    struct soap *soap;
};

class _SetNetWorkParameter
{
public:
    // Each NetWork element is a NetWorkList, not a NetWork record; the settings are one level
    // further down, in its Items.
    std::vector<NetWorkList*> NetWork_ 0;
    struct soap *soap;
};

class _SetNetWorkParameterResponse
{
public:
    struct soap *soap;
};

class _GetSerialPortParameter
{
public:
    struct soap *soap;
};

class _GetSerialPortParameterResponse
{
public:
    // The same asymmetry as with the network settings: a single list when read, a vector of lists
    // when written.
    SerialPortList *GetSerialPortParameterResult 0;
    struct soap *soap;
};

class _SetSerialPortParameter
{
public:
    std::vector<SerialPortList*> SerialPort_ 0;
    struct soap *soap;
};

class _SetSerialPortParameterResponse
{
public:
    struct soap *soap;
};

class _GetAlarmList
{
public:
    // Required, so a request left at its defaults asks with 0 and not without a number.
    @unsigned int nAlarmID 1;
    struct soap *soap;
};

class _GetAlarmListResponse
{
public:
    AlarmItemList *GetAlarmListResult 0;
    struct soap *soap;
};

class _GetBrowseList
{
public:
    @unsigned int nBrowserID 1;
    struct soap *soap;
};

class _GetBrowseListResponse
{
public:
    BrowserItemList *GetBrowseListResult 0;
    struct soap *soap;
};

class _GetHistoryList
{
public:
    // Several queries fit into one request; their values come back in the one HistoryItemList of
    // the response.
    std::vector<HistoryQuery*> History 0;
    struct soap *soap;
};

class _GetHistoryListResponse
{
public:
    HistoryItemList *GetHistoryListResult 0;
    struct soap *soap;
};

class _DeleteHistoryList
{
public:
    // Each entry names one item and time span to delete, so one request can cover several items.
    std::vector<SQLQuery*> SQL 0;
    struct soap *soap;
};

class _DeleteHistoryListResponse
{
public:
    TagList *DeleteHistoryListResult 0;
    struct soap *soap;
};

class _DeleteAllHistory
{
public:
    // One name per request. It is optional in the schema, so a null name sends a request without
    // the attribute, which differs from an empty one.
    @char *ItemName 0;
    struct soap *soap;
};

class _DeleteAllHistoryResponse
{
public:
    TagList *DeleteAllHistoryResult 0;
    struct soap *soap;
};

/******************************************************************************\
 * OPC XML-DA 1.0 types (unqualified on the wire; value elements carried as text)
\******************************************************************************/

enum serverState
{
    // The part before the double underscore is dropped in the message, so this value is written as
    // "running". It is also 0, which makes it what an unset state reports.
    serverState__running,
    serverState__failed,
    serverState__noConfig,
    serverState__suspended,
    serverState__test,
    serverState__commFault
};

// The standard's interfaceVersion enumeration has one value, "XML_DA_Version_1_0"; it is carried
// as text because the generator reserves identifiers that begin with "XML".
typedef char *interfaceVersion;

// Written by name, so the numbers in C++ do not appear in the message. The first value, bad, is 0,
// while OPCQuality sets good as the default for its own field.
enum qualityBits
{
    qualityBits__bad,
    qualityBits__badConfigurationError,
    qualityBits__badNotConnected,
    qualityBits__badDeviceFailure,
    qualityBits__badSensorFailure,
    qualityBits__badLastKnownValue,
    qualityBits__badCommFailure,
    qualityBits__badOutOfService,
    qualityBits__badWaitingForInitialData,
    qualityBits__uncertain,
    qualityBits__uncertainLastUsableValue,
    qualityBits__uncertainSensorNotAccurate,
    qualityBits__uncertainEUExceeded,
    qualityBits__uncertainSubNormal,
    qualityBits__good,
    qualityBits__goodLocalOverride
};

// Here the zero value, none, and the default in OPCQuality agree.
enum limitBits
{
    limitBits__none,
    limitBits__low,
    limitBits__high,
    limitBits__constant
};

// A zeroed request asks for all, that is for branches and items together.
enum browseFilter
{
    browseFilter__all,
    browseFilter__branch,
    browseFilter__item
};

// Options shared by Read, Write, Subscribe and SubscriptionPolledRefresh; the other operations
// have their few options on the request element.
class RequestOptions
{
public:
    @bool ReturnErrorText 1;
    @bool ReturnDiagnosticInfo 1;
    @bool ReturnItemTime 1;
    @bool ReturnItemPath 1;
    @bool ReturnItemName 1;
    // A pointer because a time has no spare value for "none": null leaves the deadline out, while
    // 0 would send a date in 1970.
    @time_t *RequestDeadline 0;
    @char *ClientRequestHandle 0;
    @char *LocaleID 0;
    struct soap *soap;
};

// The common head of the XML-DA replies. SubscriptionCancel is the exception: its response has
// just the client's handle.
class ReplyBase
{
public:
    @time_t RcvTime 1;
    @time_t ReplyTime 1;
    @char *ClientRequestHandle 0;
    @char *RevisedLocaleID 0;
    @enum serverState ServerState 1;
    struct soap *soap;
};

// Gives the text for a result code. Items carry the code in ResultID, and the matching entry in
// Errors has the same qualified name as its ID, so a text used by many items is sent once.
class OPCError
{
public:
    char *Text 0;
    @_QName ID 1;
    struct soap *soap;
};

class OPCQuality
{
public:
    // These three have defaults, unlike the attributes elsewhere: one that equals its default may
    // be missing from the message and then reads as good, none or 0. An empty Quality element
    // therefore means good quality.
    @enum qualityBits QualityField 0 = qualityBits__good;
    @enum limitBits LimitField 0 = limitBits__none;
    @unsigned char VendorField 0 = 0;
    struct soap *soap;
};

// Serves in both directions: as a value to write, and as a result in read, write, subscribe and
// refresh replies.
class ItemValue
{
public:
    char *DiagnosticInfo 0;
    char *Value 0;
    // Three cases to keep apart: a null pointer means no quality was sent, an empty element means
    // good, and otherwise the fields say it.
    OPCQuality *Quality 0;
    @_QName ValueTypeQualifier 0;
    @char *ItemPath 0;
    @char *ItemName 0;
    @char *ClientItemHandle 0;
    // Null when no time came with the value, for instance because the request did not ask for item
    // times.
    @time_t *Timestamp 0;
    @_QName ResultID 0;
    struct soap *soap;
};

// The items of a read or write reply; failures are reported per item through ResultID, so a reply
// without a fault can still hold failed items.
class ReplyItemList
{
public:
    std::vector<ItemValue*> Items 0;
    @char *Reserved 0;
    struct soap *soap;
};

class ReadRequestItem
{
public:
    @char *ItemPath 0;
    @_QName ReqType 0;
    @char *ItemName 0;
    @char *ClientItemHandle 0;
    // A pointer so that an age of 0 can be sent and told apart from no age given.
    @int *MaxAge 0;
    struct soap *soap;
};

class ReadRequestItemList
{
public:
    std::vector<ReadRequestItem*> Items 0;
    // ItemPath, ReqType and MaxAge repeat the fields of the items: in XML-DA the list's value
    // applies to the items that leave theirs out.
    @char *ItemPath 0;
    @_QName ReqType 0;
    @int *MaxAge 0;
    struct soap *soap;
};

// Reuses ItemValue for the items and has no ReqType, since the values bring their own type in
// ValueTypeQualifier.
class WriteRequestItemList
{
public:
    std::vector<ItemValue*> Items 0;
    @char *ItemPath 0;
    struct soap *soap;
};

class ServerStatus
{
public:
    char *StatusInfo 0;
    char *VendorInfo 0;
    // Repeated text elements, one per locale; the strings belong to the context, not to the
    // vector.
    std::vector<char*> SupportedLocaleIDs 0;
    std::vector<interfaceVersion> SupportedInterfaceVersions 0;
    @time_t StartTime 1;
    @char *ProductVersion 0;
    struct soap *soap;
};

class SubscribeRequestItem
{
public:
    @char *ItemPath 0;
    @_QName ReqType 0;
    @char *ItemName 0;
    @char *ClientItemHandle 0;
    // The pointers keep "not given" apart from 0 or false; null leaves the choice to the list's
    // value of the same name.
    @float *Deadband 0;
    @int *RequestedSamplingRate 0;
    @bool *EnableBuffering 0;
    struct soap *soap;
};

class SubscribeRequestItemList
{
public:
    std::vector<SubscribeRequestItem*> Items 0;
    @char *ItemPath 0;
    @_QName ReqType 0;
    // Defaults for the items: with 5 here and null in an item the item uses 5, while 0 in the item
    // stands as 0.
    @float *Deadband 0;
    @int *RequestedSamplingRate 0;
    @bool *EnableBuffering 0;
    struct soap *soap;
};

class SubscribeItemValue
{
public:
    // The underscore keeps the member from clashing with its type; on the wire the element is
    // ItemValue.
    ItemValue *ItemValue_ 0;
    @int *RevisedSamplingRate 0;
    struct soap *soap;
};

class SubscribeReplyItemList
{
public:
    std::vector<SubscribeItemValue*> Items 0;
    // The rate can be revised for the whole list here or for one item in SubscribeItemValue, so a
    // client has to look at both.
    @int *RevisedSamplingRate 0;
    struct soap *soap;
};

// The changes of one subscription; SubscriptionHandle says which, because a refresh can ask for
// several at once.
class SubscribePolledRefreshReplyItemList
{
public:
    std::vector<ItemValue*> Items 0;
    @char *SubscriptionHandle 0;
    struct soap *soap;
};

class ItemProperty
{
public:
    char *Value 0;
    // Required and qualified, so the names compare by namespace and local part, not by the prefix
    // a sender happened to pick.
    @_QName Name 1;
    @char *Description 0;
    @char *ItemPath 0;
    @char *ItemName 0;
    @_QName ResultID 0;
    struct soap *soap;
};

class BrowseElement
{
public:
    std::vector<ItemProperty*> Properties 0;
    @char *Name 0;
    @char *ItemPath 0;
    @char *ItemName 0;
    // Independent of HasChildren: an element can be an item and a branch at the same time, so
    // neither flag follows from the other.
    @bool IsItem 1;
    @bool HasChildren 1;
    struct soap *soap;
};

class ItemIdentifier
{
public:
    @char *ItemPath 0;
    @char *ItemName 0;
    struct soap *soap;
};

// The properties of one item. ResultID here concerns the item as a whole, the one in ItemProperty
// a single property.
class PropertyReplyList
{
public:
    std::vector<ItemProperty*> Properties 0;
    @char *ItemPath 0;
    @char *ItemName 0;
    @_QName ResultID 0;
    struct soap *soap;
};

/******************************************************************************\
 * Elements of the OPC XML-DA 1.0 operations
\******************************************************************************/

class _GetStatus
{
public:
    // The locale and handle are given directly because this operation takes no RequestOptions.
    @char *LocaleID 0;
    @char *ClientRequestHandle 0;
    struct soap *soap;
};

class _GetStatusResponse
{
public:
    ReplyBase *GetStatusResult 0;
    ServerStatus *Status 0;
    struct soap *soap;
};

class _Read
{
public:
    RequestOptions *Options 0;
    ReadRequestItemList *ItemList 0;
    struct soap *soap;
};

class _ReadResponse
{
public:
    ReplyBase *ReadResult 0;
    // Named RItemList in replies and ItemList in requests; the two are different types, so an
    // answer cannot be passed on as a request.
    ReplyItemList *RItemList 0;
    std::vector<OPCError*> Errors 0;
    struct soap *soap;
};

class _Write
{
public:
    RequestOptions *Options 0;
    WriteRequestItemList *ItemList 0;
    // Always written; the values, when returned, come in the RItemList of the response.
    @bool ReturnValuesOnReply 1;
    struct soap *soap;
};

class _WriteResponse
{
public:
    ReplyBase *WriteResult 0;
    ReplyItemList *RItemList 0;
    std::vector<OPCError*> Errors 0;
    struct soap *soap;
};

class _Subscribe
{
public:
    RequestOptions *Options 0;
    SubscribeRequestItemList *ItemList 0;
    @bool ReturnValuesOnReply 1;
    @int SubscriptionPingRate 1;
    struct soap *soap;
};

class _SubscribeResponse
{
public:
    ReplyBase *SubscribeResult 0;
    SubscribeReplyItemList *RItemList 0;
    std::vector<OPCError*> Errors 0;
    // The handle that later refresh and cancel requests have to quote, so a client must keep it.
    @char *ServerSubHandle 0;
    struct soap *soap;
};

class _SubscriptionPolledRefresh
{
public:
    RequestOptions *Options 0;
    // One text element per subscription to poll, each a handle taken from a Subscribe response.
    std::vector<char*> ServerSubHandles 0;
    @time_t *HoldTime 0;
    @int WaitTime 1;
    @bool ReturnAllItems 1;
    struct soap *soap;
};

class _SubscriptionPolledRefreshResponse
{
public:
    ReplyBase *SubscriptionPolledRefreshResult 0;
    // Handles the server did not accept are listed here and not reported as a fault; a client that
    // skips this list may go on polling a lost subscription.
    std::vector<char*> InvalidServerSubHandles 0;
    std::vector<SubscribePolledRefreshReplyItemList*> RItemList 0;
    std::vector<OPCError*> Errors 0;
    // Says that buffered changes were lost, so the values received may have gaps.
    @bool DataBufferOverflow 1;
    struct soap *soap;
};

class _SubscriptionCancel
{
public:
    @char *ServerSubHandle 0;
    @char *ClientRequestHandle 0;
    struct soap *soap;
};

// Echoes the client's handle directly, without a ReplyBase, so there is no server state or reply
// time to read.
class _SubscriptionCancelResponse
{
public:
    @char *ClientRequestHandle 0;
    struct soap *soap;
};

class _Browse
{
public:
    std::vector<_QName> PropertyNames 0;
    @char *LocaleID 0;
    @char *ClientRequestHandle 0;
    @char *ItemPath 0;
    @char *ItemName 0;
    // Null on the first request; to go on, send the text from the previous response unchanged,
    // together with the same filters.
    @char *ContinuationPoint 0;
    @int MaxElementsReturned 1;
    @enum browseFilter BrowseFilter 1;
    @char *ElementNameFilter 0;
    @char *VendorFilter 0;
    @bool ReturnAllProperties 1;
    @bool ReturnPropertyValues 1;
    @bool ReturnErrorText 1;
    struct soap *soap;
};

class _BrowseResponse
{
public:
    ReplyBase *BrowseResult 0;
    std::vector<BrowseElement*> Elements 0;
    std::vector<OPCError*> Errors 0;
    @char *ContinuationPoint 0;
    // Tells that the listing was cut short; ContinuationPoint, when present, is what fetches the
    // rest.
    @bool MoreElements 1;
    struct soap *soap;
};

class _GetProperties
{
public:
    std::vector<ItemIdentifier*> ItemIDs 0;
    std::vector<_QName> PropertyNames 0;
    @char *LocaleID 0;
    @char *ClientRequestHandle 0;
    // Stands in for the ItemPath of those ItemIDs entries that have none.
    @char *ItemPath 0;
    @bool ReturnAllProperties 1;
    @bool ReturnPropertyValues 1;
    @bool ReturnErrorText 1;
    struct soap *soap;
};

class _GetPropertiesResponse
{
public:
    ReplyBase *GetPropertiesResult 0;
    // One entry per item asked for, each with its own ResultID, so one unknown item does not spoil
    // the answers for the others.
    std::vector<PropertyReplyList*> PropertyLists 0;
    std::vector<OPCError*> Errors 0;
    struct soap *soap;
};

/******************************************************************************\
 * Operations: the gateway's own, then OPC XML-DA 1.0
\******************************************************************************/

//gsoap ns1 service method-action: GetSystemTime http://opcfoundation.org/webservices/XMLDA/1.0/GetSystemTime
int __ns1__GetSystemTime(_GetSystemTime *GetSystemTime, _GetSystemTimeResponse &GetSystemTimeResponse);
//gsoap ns1 service method-action: SetSystemTime http://opcfoundation.org/webservices/XMLDA/1.0/SetSystemTime
int __ns1__SetSystemTime(_SetSystemTime *SetSystemTime, _SetSystemTimeResponse &SetSystemTimeResponse);
//gsoap ns1 service method-action: GetConfigFile http://opcfoundation.org/webservices/XMLDA/1.0/GetConfigFile
int __ns1__GetConfigFile(_GetConfigFile *GetConfigFile, _GetConfigFileResponse &GetConfigFileResponse);
//gsoap ns1 service method-action: SetCommand http://opcfoundation.org/webservices/XMLDA/1.0/SetCommand
int __ns1__SetCommand(_SetCommand *SetCommand, _SetCommandResponse &SetCommandResponse);
//gsoap ns1 service method-action: GetUser http://opcfoundation.org/webservices/XMLDA/1.0/GetUser
int __ns1__GetUser(_GetUser *GetUser, _GetUserResponse &GetUserResponse);
//gsoap ns1 service method-action: AddUser http://opcfoundation.org/webservices/XMLDA/1.0/AddUser
int __ns1__AddUser(_AddUser *AddUser, _AddUserResponse &AddUserResponse);
//gsoap ns1 service method-action: DeleteUser http://opcfoundation.org/webservices/XMLDA/1.0/DeleteUser
int __ns1__DeleteUser(_DeleteUser *DeleteUser, _DeleteUserResponse &DeleteUserResponse);
//gsoap ns1 service method-action: GetFirmWareInfo http://opcfoundation.org/webservices/XMLDA/1.0/GetFirmWareInfo
int __ns1__GetFirmWareInfo(_GetFirmWareInfo *GetFirmWareInfo, _GetFirmWareInfoResponse &GetFirmWareInfoResponse);
//gsoap ns1 service method-action: GetMemoryInfo http://opcfoundation.org/webservices/XMLDA/1.0/GetMemoryInfo
int __ns1__GetMemoryInfo(_GetMemoryInfo *GetMemoryInfo, _GetMemoryInfoResponse &GetMemoryInfoResponse);
//gsoap ns1 service method-action: GetNetWorkParameter http://opcfoundation.org/webservices/XMLDA/1.0/GetNetWorkParameter
int __ns1__GetNetWorkParameter(_GetNetWorkParameter *GetNetWorkParameter, _GetNetWorkParameterResponse &GetNetWorkParameterResponse);
//gsoap ns1 service method-action: SetNetWorkParameter http://opcfoundation.org/webservices/XMLDA/1.0/SetNetWorkParameter
int __ns1__SetNetWorkParameter(_SetNetWorkParameter *SetNetWorkParameter, _SetNetWorkParameterResponse &SetNetWorkParameterResponse);
//gsoap ns1 service method-action: GetSerialPortParameter http://opcfoundation.org/webservices/XMLDA/1.0/GetSerialPortParameter
int __ns1__GetSerialPortParameter(_GetSerialPortParameter *GetSerialPortParameter, _GetSerialPortParameterResponse &GetSerialPortParameterResponse);
//gsoap ns1 service method-action: SetSerialPortParameter http://opcfoundation.org/webservices/XMLDA/1.0/SetSerialPortParameter
int __ns1__SetSerialPortParameter(_SetSerialPortParameter *SetSerialPortParameter, _SetSerialPortParameterResponse &SetSerialPortParameterResponse);
//gsoap ns1 service method-action: GetAlarmList http://opcfoundation.org/webservices/XMLDA/1.0/GetAlarmList
int __ns1__GetAlarmList(_GetAlarmList *GetAlarmList, _GetAlarmListResponse &GetAlarmListResponse);
//gsoap ns1 service method-action: GetBrowseList http://opcfoundation.org/webservices/XMLDA/1.0/GetBrowseList
int __ns1__GetBrowseList(_GetBrowseList *GetBrowseList, _GetBrowseListResponse &GetBrowseListResponse);
//gsoap ns1 service method-action: GetHistoryList http://opcfoundation.org/webservices/XMLDA/1.0/GetHistoryList
int __ns1__GetHistoryList(_GetHistoryList *GetHistoryList, _GetHistoryListResponse &GetHistoryListResponse);
//gsoap ns1 service method-action: DeleteHistoryList http://opcfoundation.org/webservices/XMLDA/1.0/DeleteHistoryList
int __ns1__DeleteHistoryList(_DeleteHistoryList *DeleteHistoryList, _DeleteHistoryListResponse &DeleteHistoryListResponse);
//gsoap ns1 service method-action: DeleteAllHistory http://opcfoundation.org/webservices/XMLDA/1.0/DeleteAllHistory
int __ns1__DeleteAllHistory(_DeleteAllHistory *DeleteAllHistory, _DeleteAllHistoryResponse &DeleteAllHistoryResponse);

//gsoap ns1 service method-action: Browse http://opcfoundation.org/webservices/XMLDA/1.0/Browse
int __ns1__Browse(_Browse *Browse, _BrowseResponse &BrowseResponse);
//gsoap ns1 service method-action: GetProperties http://opcfoundation.org/webservices/XMLDA/1.0/GetProperties
int __ns1__GetProperties(_GetProperties *GetProperties, _GetPropertiesResponse &GetPropertiesResponse);
//gsoap ns1 service method-action: GetStatus http://opcfoundation.org/webservices/XMLDA/1.0/GetStatus
int __ns1__GetStatus(_GetStatus *GetStatus, _GetStatusResponse &GetStatusResponse);
//gsoap ns1 service method-action: Read http://opcfoundation.org/webservices/XMLDA/1.0/Read
int __ns1__Read(_Read *Read, _ReadResponse &ReadResponse);
//gsoap ns1 service method-action: Subscribe http://opcfoundation.org/webservices/XMLDA/1.0/Subscribe
int __ns1__Subscribe(_Subscribe *Subscribe, _SubscribeResponse &SubscribeResponse);
//gsoap ns1 service method-action: SubscriptionCancel http://opcfoundation.org/webservices/XMLDA/1.0/SubscriptionCancel
int __ns1__SubscriptionCancel(_SubscriptionCancel *SubscriptionCancel, _SubscriptionCancelResponse &SubscriptionCancelResponse);
//gsoap ns1 service method-action: SubscriptionPolledRefresh http://opcfoundation.org/webservices/XMLDA/1.0/SubscriptionPolledRefresh
int __ns1__SubscriptionPolledRefresh(_SubscriptionPolledRefresh *SubscriptionPolledRefresh, _SubscriptionPolledRefreshResponse &SubscriptionPolledRefreshResponse);
//gsoap ns1 service method-action: Write http://opcfoundation.org/webservices/XMLDA/1.0/Write
int __ns1__Write(_Write *Write, _WriteResponse &WriteResponse);
