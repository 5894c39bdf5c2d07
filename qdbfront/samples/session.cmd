# A session of the command language on the sample database: a table of the default environment
# VLKCON made and filled, a variable assigned and used, a mistyped command (refused, the stream
# goes on), and the work committed.
EXECUTE IMMEDIATE CREATE TABLE VLKCON.ROOMS (NAME CHAR(8), AREA INTEGER) ;;
EXECUTE IMMEDIATE INSERT INTO VLKCON.ROOMS VALUES ('HALL', 30) ;;
ASSIGN '12' TO GLOBAL_SMALL ;;
EXECUTE IMMEDIATE INSERT INTO VLKCON.ROOMS VALUES ('STORE', &SMALL) ;;
INSRET INTO VLKCON.ROOMS ;;
EXECUTE IMMEDIATE UPDATE VLKCON.ROOMS SET AREA = AREA * 2 WHERE NAME = 'STORE' ;;
COMMIT WORK ;;
