// State of our own attached to a gSOAP context as a plugin: copies of the context (a server's
// per-connection copies) get copies of it, and the context frees it when it is done.
#pragma once

#include <stdsoap2.h>

#include <new>

template <class T>
struct CSoapPluginState {
    static int Copy(soap* /*ctx*/, soap_plugin* dst, soap_plugin* src)
    {
        dst->data = new (std::nothrow) T(*static_cast<const T*>(src->data));
        return dst->data ? SOAP_OK : SOAP_EOM;
    }
    static void Delete(soap* /*ctx*/, soap_plugin* plugin) { delete static_cast<T*>(plugin->data); }
    static int Create(soap* /*ctx*/, soap_plugin* plugin, void* id)
    {
        plugin->id = static_cast<const char*>(id);
        plugin->data = new (std::nothrow) T;
        plugin->fcopy = Copy;
        plugin->fdelete = Delete;
        return plugin->data ? SOAP_OK : SOAP_EOM;
    }
};

// The context's state of the id (a string that lives as long as the program); none when it was
// never attached.
template <class T>
T* FindSoapPluginState(soap* ctx, const char* id)
{
    return static_cast<T*>(soap_lookup_plugin(ctx, id));
}

// The context's state of the id, attached (default-constructed) the first time; none without
// memory for it.
template <class T>
T* AttachSoapPluginState(soap* ctx, const char* id)
{
    if (T* state = FindSoapPluginState<T>(ctx, id))
        return state;
    if (soap_register_plugin_arg(ctx, CSoapPluginState<T>::Create, const_cast<char*>(id)) != SOAP_OK)
        return nullptr;
    return FindSoapPluginState<T>(ctx, id);
}
