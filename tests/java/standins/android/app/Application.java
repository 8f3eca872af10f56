package android.app;

/** Stand-in for the application object. */
public class Application extends android.content.Context {}
