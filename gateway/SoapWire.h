// Wire set-up shared by every gSOAP context that talks to or for the gateway: the client proxies
// and the gateway stand-in's service.
#pragma once

struct soap;

// Makes the context write the envelope (faults included) in the prefix `soap`, declared as
// `xmlns:soap`, renaming markup only, never the message's texts; read Body content by local name
// once the Header has been read, skipping unknown elements with their content whatever prefix
// or namespace they carry (see the soap_match_tag wrapper); skip unknown headers even when they
// are marked mustUnderstand;
// and send with MSG_NOSIGNAL so that a peer that closed its end gives an error status instead of
// a signal; take no SOAP-encoding references (id, href, ref) from received messages
// (ReferenceAttributeFilter.h). Cannot fail (without memory for the filters' state the toolkit's
// own prefix goes out and references are left to the tree mode); replaces the context's
// ffiltersend, ffilterrecv, fheader and fignore callbacks.
void SetUpGatewayWire(soap* ctx);

// Restores strict namespace matching and starts the receive filter afresh for the next message
// read on a context that is used for more than one message (a server loop); client proxies,
// used once, need not call it.
void ResetGatewayWireInput(soap* ctx);
