/ The points and lines of the plot by layer, printed, for the user JDOE of the project DEMO.
*PROJECT DEMO
*GROUP DESIGN
*USER JDOE
*PASSWORD
secret
*READRPTER RPTLIB
*REPORTER LAYERS
*READMODEL MODLIB
*MODEL
PLOT
*MULTISEL *PT+*LN
*PRINT
*RUN
