/* Loads like the Simple MAPI layer library; nothing here is ever called. */
__attribute__((visibility("default"))) unsigned long
MAPISendMail(void* session, unsigned long uiParam, void* message, unsigned long flags, unsigned long reserved)
{
    (void)session;
    (void)uiParam;
    (void)message;
    (void)flags;
    (void)reserved;
    return 2;
}
